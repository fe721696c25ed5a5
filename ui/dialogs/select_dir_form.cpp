#include "ui/dialogs/select_dir_form.h"

#include <QEvent>
#include <QFileSystemModel>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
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
    follow_ = new QTimer(this);
    follow_->setSingleShot(true);
    follow_->setInterval(0);
    connect(follow_, &QTimer::timeout, this, [this] { ShowPendingPath(); });
    const auto follow = [this] {
        if (following_)
            follow_->start();
    };
    connect(model_, &QFileSystemModel::directoryLoaded, this, follow);
    connect(model_, &QAbstractItemModel::rowsInserted, this, follow);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, follow);
    connect(model_, &QAbstractItemModel::layoutChanged, this, follow);
    FShellTree->installEventFilter(this);
    FShellTree->viewport()->installEventFilter(this);
    connect(FShellTree->verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this] { following_ = false; });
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
    following_ = true;
    ShowPendingPath();
}

void TSelectDirForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Set before the dialog had its size, the scroll position is taken again now.
    if (following_)
        follow_->start();
}

bool TSelectDirForm::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::Wheel:
            following_ = false;
            break;
        default:
            break;
    }
    return QDialog::eventFilter(watched, event);
}

void TSelectDirForm::ShowPendingPath() {
    if (!following_)
        return;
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
