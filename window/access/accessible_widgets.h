#pragma once

// Makes the window's own text widgets known to assistive technology as static text, named by
// what they show unless a name was given. Safe to call more than once.
void InstallAccessibleWidgets();
