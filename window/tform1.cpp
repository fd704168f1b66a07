/*
 * Passes the parent on to QWidget and does nothing else.
 */
#include "tform1.h"
TForm1::TForm1(QWidget* parent) : QWidget(parent) {}
