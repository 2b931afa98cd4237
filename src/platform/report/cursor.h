#pragma once
// The data a report runs over: a forward cursor that can also step back one
// row (group footers print while the cursor stands on the group's last row).
// A table or query of the engine, a work table or a plain list in memory all
// fit behind it.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace report {

class Cursor {
public:
    virtual ~Cursor() = default;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual void prior() = 0;
    virtual bool eof() const = 0;
    // The value of a field of the current row; a null QVariant when the
    // field is unknown or the cursor stands at eof.
    virtual QVariant value(const QString &field) const = 0;
    // Number of rows when cheaply known, -1 otherwise (used for progress).
    virtual int count() const { return -1; }
    // 1-based number of the current row, 0 when unknown.
    virtual int recNo() const { return 0; }
};

// Rows held in memory, each a list of values in the order of the field names.
// Field names are matched without regard to case, as the tables do.
class ListCursor : public Cursor {
public:
    ListCursor() = default;
    explicit ListCursor(QStringList fields, QList<QVariantList> rows = {});

    void setFields(const QStringList &fields);
    void addRow(const QVariantList &row);
    void clear() { m_rows.clear(); m_pos = 0; }
    // Only rows for which the predicate holds are visited (a detail list
    // narrowed to its master row, for instance). An empty function shows all.
    void setFilter(std::function<bool(const ListCursor &, int row)> filter);
    QVariant rowValue(int row, const QString &field) const;

    void first() override;
    void next() override;
    void prior() override;
    bool eof() const override { return m_pos >= m_rows.size(); }
    QVariant value(const QString &field) const override;
    int count() const override;
    int recNo() const override { return eof() ? 0 : m_pos + 1; }

private:
    int column(const QString &field) const;
    bool accepted(int row) const;

    QStringList m_fields;
    QList<QVariantList> m_rows;
    std::function<bool(const ListCursor &, int)> m_filter;
    int m_pos = 0;
};

} // namespace report
