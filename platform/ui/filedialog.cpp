// Choosing a file to open or a name to save under, without reading any file's content.
#include "platform/ui/filedialog.h"
#include "platform/ui/modal.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMimeDatabase>

namespace korva::ui {

namespace {

// Runs Qt file dialogs whose icons and type names come from file names. The two public functions
// set up a dialog and hand it to runFileDialog, which gives it the shared icon provider, runs it
// modally and returns the first chosen path or an empty string. identifyFilesByName hands the same
// provider to file models that exist already.
class ExtensionIconProvider : public QFileIconProvider
{
public:
    // Overriding only the other overload would hide this one from calls made through this class.
    QIcon icon(IconType type) const override { return QFileIconProvider::icon(type); }
    QIcon icon(const QFileInfo &info) const override
    {
        // Folders are settled first, or one named "photos.png" would be drawn as an image.
        if (info.isDir())
            return QFileIconProvider::icon(QFileIconProvider::Folder);
        const QMimeType mime = byName(info);
        // Falls back in steps when the theme lacks an icon: the exact type, then its general
        // family, then the plain file icon.
        return QIcon::fromTheme(mime.iconName(), QIcon::fromTheme(mime.genericIconName(),
                                                                  QFileIconProvider::icon(QFileIconProvider::File)));
    }
    QString type(const QFileInfo &info) const override
    {
        return info.isDir() ? QFileIconProvider::type(info) : byName(info).comment();
    }

private:
    static QMimeType byName(const QFileInfo &info)
    {
        // MatchExtension keeps the lookup to the name; the default mode may read the file's bytes.
        return QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    }
};

QString runFileDialog(QFileDialog &dialog)
{
    // The toolkit's own dialog, so the icon provider below is the one in use.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(nameOnlyIcons());
    // The test for an empty selection also protects constFirst below, which needs at least one
    // entry.
    if (runModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

QFileIconProvider *nameOnlyIcons()
{
    // Never deleted: file models keep a bare pointer to it until the very end.
    static auto *provider = new ExtensionIconProvider;
    return provider;
}

// Searches all levels below `window`, which must not be null. Models created later need another
// call.
void identifyFilesByName(QObject *window)
{
    for (QFileSystemModel *model : window->findChildren<QFileSystemModel *>())
        model->setIconProvider(nameOnlyIcons());
}

QString getOpenFileName(QWidget *parent, const QString &caption, const QString &filter)
{
    QFileDialog dialog(parent, caption, QString(), filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    return runFileDialog(dialog);
}

QString getSaveFileName(QWidget *parent, const QString &caption, const QString &filter, const QString &defaultSuffix)
{
    QFileDialog dialog(parent, caption, QString(), filter);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    return runFileDialog(dialog);
}

} // namespace korva::ui
