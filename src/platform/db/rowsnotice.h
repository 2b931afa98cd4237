#pragma once
// A dataset's word to whoever shows its rows that they are other rows now:
// a new filter, range or master record. A grid that counts its rows sees
// that from the count; one that does not count (a long search result) has
// nothing else to go by. Made on first asking, as a child of the dataset,
// so a dataset nobody watches sends nothing.
//
//   connect(db::RowsNotice::of(ds), &db::RowsNotice::rowsChanged, model, &Model::reload);

#include <QObject>

namespace db {

class Dataset;

class RowsNotice : public QObject {
    Q_OBJECT
public:
    static RowsNotice *of(Dataset &ds);
    // For the dataset, once the cursor stands on the first of the new rows.
    static void send(Dataset &ds);

signals:
    void rowsChanged();

private:
    explicit RowsNotice(Dataset &ds);
};

} // namespace db
