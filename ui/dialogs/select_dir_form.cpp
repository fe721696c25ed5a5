#include "ui/dialogs/select_dir_form.h"

#include <QFileSystemModel>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace zudu::ui {

TSelectDirForm::TSelectDirForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("浏览文件夹"));
    setFixedSize(296, 257);
    lbOpen = new QLabel(QStringLiteral("打开"), this);
    lbOpen->setObjectName(QStringLiteral("lbOpen"));
    lbOpen->setGeometry(8, 6, 280, 16);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::NoFrame);
    Panel1->setGeometry(8, 24, 280, 192);
    btnOk = new QPushButton(QStringLiteral("确定"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setGeometry(128, 224, 75, 25);
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(213, 224, 75, 25);
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    TntFormCreate();
}

void TSelectDirForm::TntFormCreate() {
    QFont font = this->font();
    font.setPointSize(9);
    setFont(font);
    model_ = new QFileSystemModel(this);
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    model_->setRootPath(QStringLiteral("/"));
    FShellTree = new QTreeView(Panel1);
    FShellTree->setObjectName(QStringLiteral("FShellTree"));
    FShellTree->setModel(model_);
    // Folders are read in the background: the chosen one is shown again as its parents arrive.
    connect(model_, &QFileSystemModel::directoryLoaded, this, [this] { ShowPendingPath(); });
    for (int column = 1; column < model_->columnCount(); ++column)
        FShellTree->hideColumn(column);
    FShellTree->header()->hide();
    // The chosen folder stays marked when the focus moves to the buttons.
    FShellTree->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* layout = new QVBoxLayout(Panel1);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FShellTree);
}

void TSelectDirForm::SetPath(const QString& path) {
    pendingPath_ = path;
    ShowPendingPath();
}

void TSelectDirForm::ShowPendingPath() {
    const QModelIndex index = model_->index(pendingPath_);
    if (!index.isValid())
        return;
    FShellTree->setCurrentIndex(index);
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        FShellTree->expand(parent);
    FShellTree->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

QString TSelectDirForm::Path() const {
    return model_->filePath(FShellTree->currentIndex());
}

void TSelectDirForm::btnOkClick() {
    accept();
}

void TSelectDirForm::btnCancelClick() {
    reject();
}

}  // namespace zudu::ui
