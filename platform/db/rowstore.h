// Compact storage of a result: 9 bytes a cell (8 of payload, 1 of type) and one UTF-8 pool for
// texts and blobs, so large results cost little more than the data itself.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <cstring>
#include <vector>

namespace korva::db {

// Cells lie row after row in two parallel arrays. A cell's tag decides how its 64-bit payload is
// read: as an integer, as the bits of a double, or as a position and length in the pool. Rows and
// pool bytes are only added, so overwriting a text leaves its old bytes in the pool.
class RowStore
{
public:
    enum Tag : quint8 { Null, Int, Float, Text, Blob };

    explicit RowStore(int columns) : m_cols(columns) {}
    int columns() const { return m_cols; }
    int rows() const { return m_cols ? int(m_tags.size() / size_t(m_cols)) : m_rowsNoCols; }

    int addRow()
    {
        if (!m_cols)
            return m_rowsNoCols++;
        m_payload.resize(m_payload.size() + size_t(m_cols));
        m_tags.resize(m_tags.size() + size_t(m_cols), Null);
        return rows() - 1;
    }
    // Text and blob cells of the copy share the source's pool bytes. This works because setBytes()
    // appends and never overwrites, so changing one row leaves the other intact.
    int copyRow(int from)
    {
        const int to = addRow();
        for (int c = 0; c < m_cols; ++c) {
            m_payload[idx(to, c)] = m_payload[idx(from, c)];
            m_tags[idx(to, c)] = m_tags[idx(from, c)];
        }
        return to;
    }
    void copyCells(int from, int to)
    {
        for (int c = 0; c < m_cols; ++c) {
            m_payload[idx(to, c)] = m_payload[idx(from, c)];
            m_tags[idx(to, c)] = m_tags[idx(from, c)];
        }
    }
    // Covers the cells only; the pool still grows as texts arrive.
    void reserve(size_t rows) { m_payload.reserve(rows * size_t(m_cols)); m_tags.reserve(rows * size_t(m_cols)); }

    Tag tag(int r, int c) const { return Tag(m_tags[idx(r, c)]); }
    qint64 intAt(int r, int c) const { return qint64(m_payload[idx(r, c)]); }
    double floatAt(int r, int c) const
    {
        double d;
        std::memcpy(&d, &m_payload[idx(r, c)], sizeof d);
        return d;
    }
    // The bytes have no terminating NUL, so the caller must use the length. A later setBytes() may
    // move the pool and invalidate the pointer.
    const char *bytesAt(int r, int c, int *len) const
    {
        const quint64 p = m_payload[idx(r, c)];
        *len = int(p & 0xffffffffu);
        return m_pool.data() + (p >> 32);
    }

    // The old payload stays behind; the tag alone makes the cell null.
    void setNull(int r, int c) { m_tags[idx(r, c)] = Null; }
    void setInt(int r, int c, qint64 v) { m_payload[idx(r, c)] = quint64(v); m_tags[idx(r, c)] = Int; }
    void setFloat(int r, int c, double v)
    {
        std::memcpy(&m_payload[idx(r, c)], &v, sizeof v);
        m_tags[idx(r, c)] = Float;
    }
    // The data must not point into this store's own pool, since the insertion may reallocate it.
    void setBytes(int r, int c, const char *data, int len, Tag t)
    {
        const quint64 off = m_pool.size();
        m_pool.insert(m_pool.end(), data, data + len);
        // Offset in the upper 32 bits, length in the lower: 3 bytes appended to a pool of 10 give
        // (10 << 32) | 3.
        m_payload[idx(r, c)] = (off << 32) | quint64(quint32(len));
        m_tags[idx(r, c)] = t;
    }

    // Raw value as the engine gave it: qlonglong, double, QString, QByteArray or null.
    QVariant raw(int r, int c) const
    {
        switch (tag(r, c)) {
        case Int:
            return qlonglong(intAt(r, c));
        case Float:
            return floatAt(r, c);
        case Text: {
            int len;
            const char *p = bytesAt(r, c, &len);
            return QString::fromUtf8(p, len);
        }
        case Blob: {
            int len;
            const char *p = bytesAt(r, c, &len);
            return QByteArray(p, len);
        }
        default:
            return {};
        }
    }

    void shrink()
    {
        m_payload.shrink_to_fit();
        m_tags.shrink_to_fit();
        m_pool.shrink_to_fit();
    }
    size_t memoryBytes() const { return m_payload.capacity() * 8 + m_tags.capacity() + m_pool.capacity(); }

private:
    // With 4 columns, row 2, column 1 is at 2 * 4 + 1 = 9. Neither index is checked.
    size_t idx(int r, int c) const { return size_t(r) * size_t(m_cols) + size_t(c); }
    int m_cols;
    // Without columns the arrays stay empty and cannot tell the number of rows, so it is counted
    // here.
    int m_rowsNoCols = 0;
    std::vector<quint64> m_payload;
    std::vector<quint8> m_tags;
    std::vector<char> m_pool;
};

} // namespace korva::db
