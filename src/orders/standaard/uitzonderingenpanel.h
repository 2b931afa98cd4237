#pragma once
// The exceptions of the current standard order under the grid: its article's
// description, the day headings and five lines "M.u.v. week" .. "tot en met"
// .. with the quantities that replace the standard ones in those weeks. The
// edits are bound to the rows' data source; they take only the keys of
// their kind, and none while the row has no article code.

#include <QList>
#include <QWidget>

#include <functional>

namespace controls {
class DBEdit;
class DBLabel;
} // namespace controls

namespace db {
class DataSource;
} // namespace db

class TUitzonderingenPanel : public QWidget {
    Q_OBJECT
public:
    TUitzonderingenPanel(db::DataSource *rijen, QWidget *parent);

    controls::DBLabel *OmschrijvingDBText = nullptr;
    // Per exception (0..4): the first and last week, and the seven quantities.
    QList<controls::DBEdit *> WeekVanEdits;
    QList<controls::DBEdit *> WeekTotEnMetEdits;
    QList<QList<controls::DBEdit *>> AantalEdits;

    // Whether the current row has an article code.
    std::function<bool()> HeeftArtikel;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<controls::DBEdit *> m_weken;
};
