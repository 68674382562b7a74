#pragma once
// EBDSNCombo: a choice-only list of the ODBC data sources the driver manager
// knows, optionally only those of one driver. DSN is the chosen entry's text;
// writing it chooses exactly that entry or none. Writing DriverFilter
// reloads the list, and the chosen data source stays chosen when it is
// still offered. The control is always 315 twips high.

#include <QComboBox>

#include <functional>
#include <string>
#include <vector>

namespace qm::sql {

// The data sources of a driver description ("" for all); throws
// DataSourceListError when the driver manager cannot be asked.
using DataSourceLister = std::function<std::vector<std::string>(const std::string& filter)>;

class DsnCombo : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(QString DSN READ DSN WRITE setDSN)
    Q_PROPERTY(QString DriverFilter READ DriverFilter WRITE setDriverFilter)
public:
    explicit DsnCombo(DataSourceLister lister, QWidget* parent = nullptr);

    QString DSN() const { return currentText(); }
    void setDSN(const QString& name);
    // Reloads the list. A failure of the driver manager throws and leaves
    // the list empty with nothing chosen.
    void Refresh();
    QString DriverFilter() const { return filter_; }
    void setDriverFilter(const QString& filter);

private:
    DataSourceLister lister_;
    QString filter_;
};

}  // namespace qm::sql
