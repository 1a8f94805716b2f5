/*
 * Presents a client data set as a fixed grid of eleven slots, each showing the column whose name
 * is bound to it, and adds a delegate that paints the dialog's selection and inactive colours. The
 * model reads every cell from the data set on request, resets when the data set opens or closes,
 * and writes only the check slot, by moving, editing and posting. valueText gives the text form
 * used for display, for the check state and by callers comparing values.
 */
#include "search/slotgrid.h"

#include <QDateTime>
#include <QLocale>
#include <QPainter>

#include "platform/core/shortdate.h"
#include "platform/data/clientdataset.h"

namespace vrexa::search {

QString valueText(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return QString();
  switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
      QLocale locale;
      locale.setNumberOptions(QLocale::OmitGroupSeparator);
      // Uses 'g' with 15 significant digits and no grouping: 1234.5 shows as 1234,5 under a
      // comma-decimal locale and as 1234.5 under a point-decimal one.
      return locale.toString(value.toDouble(), 'g', 15);
    }
    case QMetaType::QDateTime:
      return formatShortDateTime(value.toDateTime());
    default:
      return value.toString();
  }
}

SlotGridModel::SlotGridModel(data::ClientDataSet* dataSet, QObject* parent)
    : QAbstractTableModel(parent), dataSet_(dataSet) {
  auto reset = [this] {
    // An empty reset makes views read rowCount again, and rowCount depends on whether the data set
    // is active.
    beginResetModel();
    endResetModel();
  };
  connect(dataSet, &data::DataSet::opened, this, reset);
  connect(dataSet, &data::DataSet::closed, this, reset);
  connect(dataSet, &data::DataSet::rowDataChanged, this,
          [this](int row) { emit dataChanged(index(row, 0), index(row, kSlots - 1)); });
}

QString SlotGridModel::slotName(int slot) {
  if (slot == kCheckSlot) return QStringLiteral("grdColunSelecionado");
  if (slot == kFlagSlot) return QStringLiteral("grdAtivo");
  // Example: slot 3 gives cxGrid1DBTableView1Column4.
  return QStringLiteral("cxGrid1DBTableView1Column%1").arg(slot + 1);
}

void SlotGridModel::bind(int slot, const QString& fieldName) {
  // at() throws std::out_of_range for a slot outside 0 to 10.
  fields_.at(slot) = fieldName;
  emit headerDataChanged(Qt::Horizontal, slot, slot);
}

int SlotGridModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || !dataSet_->active()) return 0;
  return dataSet_->recordCount();
}

int SlotGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kSlots;
}

QVariant SlotGridModel::value(int row, int slot) const {
  if (!dataSet_->active() || fields_.at(slot).isEmpty()) return {};
  // The column is looked up by name on every read, so a slot bound to a name the current result
  // lacks shows as empty.
  const int column = dataSet_->fieldIndex(fields_.at(slot));
  return column < 0 ? QVariant() : dataSet_->value(row, column);
}

QString SlotGridModel::text(int row, int slot) const {
  return valueText(value(row, slot));
}

QVariant SlotGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const QVariant v = value(index.row(), index.column());
  if (index.column() == kCheckSlot) {
    if (role == Qt::CheckStateRole)
      return valueText(v) == QLatin1String("1") ? Qt::Checked : Qt::Unchecked;
    if (role == kSortRole) return v;
    return {};
  }
  switch (role) {
    case Qt::DisplayRole:
      return valueText(v);
    case kSortRole:
      return v;
    case Qt::TextAlignmentRole:
      return v.typeId() == QMetaType::QString ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                              : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    default:
      return {};
  }
}

bool SlotGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.column() != kCheckSlot || role != Qt::CheckStateRole) return false;
  const int column = dataSet_->fieldIndex(fields_.at(kCheckSlot));
  if (column < 0) return false;
  // The row is the model's own row number, which is a data set row; the mark is written as 1.0 or
  // 0.0.
  dataSet_->moveTo(index.row());
  dataSet_->edit();
  dataSet_->field(column).setValue(value.toInt() == Qt::Checked ? 1.0 : 0.0);
  dataSet_->post();
  return true;
}

Qt::ItemFlags SlotGridModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (index.column() == kCheckSlot) f |= Qt::ItemIsUserCheckable;
  return f;
}

QVariant SlotGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal)
    return QAbstractTableModel::headerData(section, orientation, role);
  if (role == Qt::TextAlignmentRole) return Qt::AlignCenter;
  if (role != Qt::DisplayRole || section < 0 || section >= kSlots) return {};
  // A caption set to an empty string blanks the header instead of falling back to the field name.
  return captions_.at(section).value_or(fields_.at(section));
}

SlotGridDelegate::SlotGridDelegate(std::function<bool(const QModelIndex&)> inactive,
                                   QObject* parent)
    : QStyledItemDelegate(parent), inactive_(std::move(inactive)) {}

void SlotGridDelegate::initStyleOption(QStyleOptionViewItem* option,
                                       const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  const bool selected = option->state & QStyle::State_Selected;
  const QColor text = selected ? QColor(Qt::white) : inactive_(index) ? kInactiveText : Qt::black;
  // The colours are set for every palette group, so the selected row keeps them when the window or
  // the grid loses the focus.
  option->palette.setColor(QPalette::All, QPalette::Highlight, kSelectedBackground);
  option->palette.setColor(QPalette::All, QPalette::HighlightedText, Qt::white);
  option->palette.setColor(QPalette::All, QPalette::Text, text);
}

void SlotGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  const bool selected = option.state & QStyle::State_Selected;
  // The cell is filled before the base painting: dark blue in the selected row, the palette's base
  // colour elsewhere.
  painter->fillRect(option.rect,
                    selected ? kSelectedBackground : option.palette.brush(QPalette::Base).color());
  QStyledItemDelegate::paint(painter, option, index);
}

}  // namespace vrexa::search
