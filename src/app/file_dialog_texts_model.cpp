/*
 * Passes the file system model through untouched except for display texts in two columns. A
 * folder's type becomes the program's own word for folder, and a file's size is reformatted in a
 * QLocale chosen by the language, not the system's.
 */
#include "app/file_dialog_texts_model.h"

#include <QFileSystemModel>
#include <QLocale>

#include "app/qt_dialog_texts.h"
#include "platform/qt/qt_text.h"

namespace rz47 {
namespace {

// The file system model's columns.
constexpr int kSizeColumn = 1;
constexpr int kTypeColumn = 2;

}  // namespace

FileDialogTextsModel::FileDialogTextsModel(int lang, QObject* parent) : QIdentityProxyModel(parent), lang_(lang) {}

void FileDialogTextsModel::SetLanguage(int lang) {
  if (lang == lang_) return;
  lang_ = lang;
  // Empty layout-change signals make attached views ask data() again, so the shown texts follow
  // the new language without reloading the file list.
  emit layoutAboutToBeChanged();
  emit layoutChanged();
}

QVariant FileDialogTextsModel::data(const QModelIndex& index, int role) const {
  const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
  if (role != Qt::DisplayRole || files == nullptr || (index.column() != kSizeColumn && index.column() != kTypeColumn)) {
    return QIdentityProxyModel::data(index, role);
  }
  const QModelIndex source = mapToSource(index);
  if (files->isDir(source)) {
    if (index.column() == kTypeColumn) return QText(qt_dialog_texts::kFolder, lang_);
    return QIdentityProxyModel::data(index, role);
  }
  if (index.column() == kTypeColumn) return QIdentityProxyModel::data(index, role);
  const QLocale locale(lang_ == 0 ? QLocale::Russian : QLocale::English);
  // With lang 1, a file of 1536 bytes shows as 1.50 KiB.
  return locale.formattedDataSize(files->size(source));
}

}  // namespace rz47
