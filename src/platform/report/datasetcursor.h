#pragma once
// A report straight over a table or query of the table engine.

#include "platform/report/cursor.h"

namespace db { class Dataset; }

namespace report {

// Walks an open db::Dataset (Table or Query) with its current order, range,
// filter and master link. A dataset that ran past its last row still stands
// on that row, so stepping back from the end shows the last row again.
class DatasetCursor : public Cursor {
public:
    explicit DatasetCursor(db::Dataset &dataset) : m_ds(dataset) {}

    void first() override;
    void next() override;
    void prior() override;
    bool eof() const override;
    QVariant value(const QString &field) const override;
    int count() const override;
    int recNo() const override;

    db::Dataset &dataset() const { return m_ds; }

private:
    db::Dataset &m_ds;
    bool m_backFromEnd = false;
};

} // namespace report
