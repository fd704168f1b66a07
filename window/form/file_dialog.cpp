/*
 * Picks a program file through a dialog: the system's on Windows, Qt's own elsewhere. In Qt's
 * dialog, RussianColumns sits between the file model and the view and rewrites the size, kind and
 * date cells as they are asked for, while names pass through. IsPascalFileName judges by the
 * suffix alone and also serves the kind column.
 */
#include "file_dialog.h"

#include "source.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>

namespace {

// The columns of Qt's file list as a Russian reader expects them: QFileSystemModel writes sizes,
// kinds and dates in the system's locale, which on a machine set up in English says "bytes",
// "Folder" and "18 Dec".
class RussianColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        // Icons, alignment and other roles, file names, and a source that is no QFileSystemModel
        // keep what the base class gives.
        if (role != Qt::DisplayRole || !files || index.column() == 0) {
            return QIdentityProxyModel::data(index, role);
        }
        // fileInfo takes an index of the file model itself, so the proxy's index must be mapped
        // back first.
        const QFileInfo info = files->fileInfo(mapToSource(index));
        switch (index.column()) {
        case 1:
            return info.isDir() ? QString()
                                : QString::fromStdString(rowswap::pascal::SizeInRussian(
                                      static_cast<std::uint64_t>(info.size())));
        case 2:
            return Kind(info);
        case 3:
            return russian_.toString(info.lastModified(), QStringLiteral("d MMM yyyy, HH:mm"));
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }

private:
    static QString Kind(const QFileInfo& info) {
        // Tested first, so a folder named x.pas is still shown as a folder.
        if (info.isDir()) {
            return QStringLiteral("Папка");
        }
        if (IsPascalFileName(info.fileName())) {
            return QStringLiteral("Программа на Паскале");
        }
        const QString suffix = info.suffix().toLower();
        if (suffix == QLatin1String("in") || suffix == QLatin1String("txt")) {
            return QStringLiteral("Текст");
        }
        return suffix.isEmpty() ? QStringLiteral("Файл")
                                : QStringLiteral("Файл %1").arg(suffix.toUpper());
    }

    QLocale russian_{QLocale::Russian, QLocale::Russia};
};

} // namespace

// Only the last suffix counts, in upper or lower case: A.PAS passes, a.pas.bak does not. The
// filter in ChooseProgramFile repeats the same four suffixes and must be kept in step.
bool IsPascalFileName(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("pas") || suffix == QLatin1String("pp") ||
           suffix == QLatin1String("dpr") || suffix == QLatin1String("lpr");
}

QString ChooseProgramFile(QWidget* parent, const QString& folder) {
    const QString title = QStringLiteral("Открыть программу на Паскале");
    const QString filter =
        QStringLiteral("Программы на Паскале (*.pas *.pp *.dpr *.lpr);;Все файлы (*)");
#ifdef _WIN32
    return QFileDialog::getOpenFileName(parent, title, folder, filter);
#else
    QFileDialog dialog(parent, title, folder, filter);
    // The proxy and the tree view below belong to Qt's own dialog; a native one would use neither.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setLocale(QLocale(QLocale::Russian, QLocale::Russia));
    dialog.setProxyModel(new RussianColumns(&dialog));
    dialog.setViewMode(QFileDialog::Detail);
    // Wide enough for the columns to be read whole.
    dialog.resize(dialog.sizeHint().expandedTo(QSize(820, 480)));
    // treeView is the name of a widget inside Qt's dialog. Where it is not found, the default
    // column widths stay.
    if (auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        const int widths[] = {280, 80, 170, 150};
        for (int column = 0; column < 4; ++column) {
            list->header()->resizeSection(column, widths[column]);
        }
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().first();
#endif
}
