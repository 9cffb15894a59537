/*
 * Sets the texts of a Qt file picker that would otherwise not be in Japanese. A proxy model
 * between the picker and its file list rewrites the display text of three columns and passes
 * everything else through; the two button captions are set directly.
 */
#include "platform/PickerTexts.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

namespace {

// These values must match the column numbers of QFileSystemModel, 0 to 3.
enum Column { Name, Size, Type, Modified };

// The picker's list with its size, type and date columns written the
// Japanese way (the program's default locale) whatever the system's language.
class JapaneseColumns final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || index.column() == Name)
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        const QFileInfo info = files->fileInfo(source);
        switch (index.column()) {
        case Size:
            // A folder has no size to format, so it keeps the model's own text.
            if (info.isDir())
                break;
            return QLocale().formattedDataSize(files->size(source));
        case Type:
            // Tested before isDir(), since a root is a directory too and would be called a folder.
            if (info.isRoot())
                return QStringLiteral("ドライブ");
            if (info.isDir())
                return QStringLiteral("フォルダ");
            break;
        case Modified:
            return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        }
        return QIdentityProxyModel::data(index, role);
    }
};

} // namespace

void useJapaneseTexts(QFileDialog& picker, const QString& acceptText)
{
    // The picker is the proxy's parent and deletes it.
    picker.setProxyModel(new JapaneseColumns(&picker));
    picker.setLabelText(QFileDialog::Accept, acceptText);
    picker.setLabelText(QFileDialog::Reject, QStringLiteral("キャンセル"));
}
