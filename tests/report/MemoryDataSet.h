#pragma once

#include "report/DataSet.h"

#include <QHash>
#include <QStringList>
#include <QVector>

// Rows held in memory, for tests and benchmarks of the report layer: every
// row maps field names to texts. Counts how the report walks it.
class MemoryDataSet : public report::DataSet
{
public:
    explicit MemoryDataSet(QVector<QHash<QString, QString>> rows = {}, QObject *parent = nullptr)
        : report::DataSet(parent), m_rows(std::move(rows))
    {
    }

    void setActive(bool on) { m_active = on; }
    bool isActive() const override { return m_active; }
    void first() override
    {
        m_row = 0;
        m_eof = m_rows.isEmpty();
    }
    void next() override
    {
        if (m_row + 1 < m_rows.size())
            ++m_row;
        else
            m_eof = true;
    }
    bool eof() const override { return !m_active || m_eof; }
    QString fieldText(const QString &fieldName) const override
    {
        if (!m_active || m_rows.isEmpty())
            return {};
        return m_rows.at(m_row).value(fieldName);
    }
    int rowCount() const override { return m_rows.size(); }
    void holdNotifications() override
    {
        ++held;
        ++holds;
    }
    void releaseNotifications() override { --held; }

    int currentRow() const { return m_row; }
    void setCurrentRow(int row)
    {
        m_row = row;
        m_eof = false;
    }

    int held = 0;  // notifications held now
    int holds = 0; // walks started

private:
    QVector<QHash<QString, QString>> m_rows;
    int m_row = 0;
    bool m_eof = false;
    bool m_active = true;
};

// Rows of one field each, "A" read as "<prefix><n>".
inline QVector<QHash<QString, QString>> numberedRows(int count, const QString &prefix = "Row")
{
    QVector<QHash<QString, QString>> rows;
    for (int i = 1; i <= count; ++i)
        rows.append({{"A", prefix + QString::number(i)}});
    return rows;
}
