#pragma once

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <array>
#include <functional>
#include <optional>

namespace vrexa::data {
class ClientDataSet;
}

namespace vrexa::search {

// The multi-selection grid's eleven fixed columns. Each slot shows the data set column whose
// name it is bound to; slot 0 is the check column that writes the row's mark, slot 10 carries
// the active flag for the cell colours and is never shown.
class SlotGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  static constexpr int kSlots = 11;
  static constexpr int kCheckSlot = 0;
  static constexpr int kFlagSlot = 10;
  // The role that sorts: the raw value, so numbers sort as numbers.
  static constexpr int kSortRole = Qt::UserRole;

  explicit SlotGridModel(data::ClientDataSet* dataSet, QObject* parent = nullptr);

  // The slots' own names: grdColunSelecionado, cxGrid1DBTableView1Column2..10, grdAtivo.
  static QString slotName(int slot);
  void bind(int slot, const QString& fieldName);
  // A fixed header text for a slot instead of its field's name.
  void setCaption(int slot, const QString& caption) { captions_[slot] = caption; }
  // The text of a slot's value in a data set row ("" for null or an unbound slot).
  QString text(int row, int slot) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 private:
  QVariant value(int row, int slot) const;
  data::ClientDataSet* dataSet_;
  std::array<QString, kSlots> fields_;
  std::array<std::optional<QString>, kSlots> captions_;
};

// Draws every cell with the dialog's colours: white on dark blue in the selected row, whether
// the grid has the focus or not; elsewhere red text for inactive rows, black otherwise.
class SlotGridDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  static inline const QColor kSelectedBackground{10, 36, 106};
  static inline const QColor kInactiveText{255, 0, 0};

  // `inactive` tells, for a row of the view, whether it is drawn in red.
  SlotGridDelegate(std::function<bool(const QModelIndex&)> inactive, QObject* parent = nullptr);
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

 private:
  std::function<bool(const QModelIndex&)> inactive_;
};

// The text form of a value, as the dialog returns and compares it: numbers with the locale's
// decimal separator and no grouping, dates as dd/mm/yyyy (with the time when there is one),
// null as "".
QString valueText(const QVariant& value);

}  // namespace vrexa::search
