#include "ui/widgets/file_dialog_columns.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMimeDatabase>
#include <QTreeView>
#include <cmath>

namespace zudu::ui {
namespace {

enum Column { kName, kSize, kType, kDate };

const QLocale& Chinese() {
    static const QLocale locale(QLocale::Chinese, QLocale::China);
    return locale;
}

// As Explorer counts: whole kilobytes, rounded up, so that a file of a few bytes is not "0 KB".
QString SizeText(qint64 bytes) {
    const auto kilobytes = static_cast<qint64>(std::ceil(static_cast<double>(bytes) / 1024.0));
    return Chinese().toString(kilobytes) + QStringLiteral(" KB");
}

QString TypeText(const QFileInfo& file) {
    if (file.isDir())
        return QStringLiteral("文件夹");
    const QMimeType type =
        QMimeDatabase().mimeTypeForFile(file.fileName(), QMimeDatabase::MatchExtension);
    if (!type.isDefault())
        return type.comment();
    return file.suffix().isEmpty() ? QStringLiteral("文件")
                                   : file.suffix().toUpper() + QStringLiteral(" 文件");
}

class ChineseFileColumns : public QIdentityProxyModel {
  public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || files == nullptr || index.column() == kName)
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        const QFileInfo file = files->fileInfo(source);
        switch (index.column()) {
            case kSize:
                return file.isDir() ? QString() : SizeText(file.size());
            case kType:
                return TypeText(file);
            case kDate:
                return Chinese().toString(files->lastModified(source), QLocale::ShortFormat);
            default:
                return QIdentityProxyModel::data(index, role);
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section == kSize)
            return QStringLiteral("大小");
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
};

}  // namespace

void ShowFileColumnsInChinese(QFileDialog& dialog) {
    dialog.setProxyModel(new ChineseFileColumns(&dialog));
    // The name takes the room left; the other columns are never cut short.
    if (auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = details->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(kName, QHeaderView::Stretch);
        for (const int column : {kSize, kType, kDate})
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
}

}  // namespace zudu::ui
