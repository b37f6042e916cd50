// PDF merge: qpdf reads the inputs, our PDF file writer writes the output.
//
// The inputs are mostly slips from one writer: each carries the same two fonts and the same fixed-layer form.
// Copied as they are, a batch of 1000 slips held 2000 font objects and 1000 copies of the form, so an object
// whose content equals one already written (its references compared after they were mapped) is written once.
// Streams are copied as stored, never inflated and deflated again. qpdf's own page copy and writer were
// tried first: they spent about 1 M instructions a page (its page copy renumbers the whole output each time).
#include "platform/system/pdfmerge.h"

#include "platform/errors.h"
#include "platform/system/pdffile.h"

#include <QFile>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>

#include <list>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace korva::sys {

namespace {

// Page attributes a page takes from its ancestors in the page tree when it has none of its own.
const char *const kInherited[] = {"/Resources", "/MediaBox", "/CropBox", "/Rotate"};

std::string refText(int id)
{
    return std::to_string(id) + " 0 R";
}

bool plainName(const std::string &name)
{
    for (std::size_t i = 1; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c <= 32 || c >= 127 || std::string_view("()<>[]{}/%#").find(char(c)) != std::string_view::npos)
            return false;
    }
    return true;
}

class Assembler
{
public:
    explicit Assembler(PdfFile &out) : m_out(out), m_pages(out.reserve()) {}

    // Appends every page of `src`, in order.
    void addPages(QPDF &src)
    {
        m_ids.clear();
        std::map<std::string, QPDFObjectHandle> inherited;
        walk(src.getRoot().getKey("/Pages"), inherited);
    }

    // Writes the page tree and the catalog; returns the catalog.
    int finishTree()
    {
        std::string kids;
        for (const int page : m_pageIds)
            kids += refText(page) + ' ';
        m_out.writeObject(m_pages, QByteArray::fromStdString("<< /Type /Pages /Count " +
                                                               std::to_string(m_pageIds.size()) + " /Kids [ " + kids +
                                                               "] >>"));
        const int catalog = m_out.reserve();
        m_out.writeObject(catalog, QByteArray::fromStdString("<< /Type /Catalog /Pages " + refText(m_pages) + " >>"));
        return catalog;
    }

private:
    void walk(QPDFObjectHandle node, std::map<std::string, QPDFObjectHandle> inherited)
    {
        if (!node.isDictionary())
            throw Error(QStringLiteral("árvore de páginas inválida"));
        for (const char *key : kInherited)
            if (node.hasKey(key))
                inherited[key] = node.getKey(key);
        QPDFObjectHandle kids = node.getKey("/Kids");
        if (!kids.isArray()) {
            addPage(node, inherited);
            return;
        }
        const int n = kids.getArrayNItems();
        for (int i = 0; i < n; ++i)
            walk(kids.getArrayItem(i), inherited);
    }

    // A page is never shared with another: the page tree lists each page object once.
    void addPage(QPDFObjectHandle page, const std::map<std::string, QPDFObjectHandle> &inherited)
    {
        const int id = m_out.reserve();
        if (page.isIndirect())
            m_ids[page.getObjGen()] = id; // an annotation's /P comes back here
        std::string body = "<< /Parent " + refText(m_pages);
        entries(page, "/Parent", body);
        for (const auto &[key, v] : inherited)
            if (!page.hasKey(key)) {
                body += ' ' + key + ' ';
                value(v, body);
            }
        body += " >>";
        m_out.writeObject(id, QByteArrayView(body.data(), qsizetype(body.size())));
        m_pageIds.push_back(id);
    }

    void name(const std::string &n, std::string &to)
    {
        if (plainName(n))
            to += n;
        else
            to += QPDFObjectHandle::newName(n).unparse();
    }

    // A dictionary's entries but `skip`, each led by a space.
    void entries(QPDFObjectHandle dict, const char *skip, std::string &to)
    {
        for (const std::string &key : dict.getKeys())
            if (key != skip) {
                to += ' ';
                name(key, to);
                to += ' ';
                value(dict.getKey(key), to);
            }
    }

    // Appends `h` as it is written in the output: a reference for an indirect object (copied first), the
    // text of a direct one.
    void value(QPDFObjectHandle h, std::string &to)
    {
        if (h.isIndirect()) {
            to += refText(copy(h));
        } else if (h.isDictionary()) {
            to += "<<";
            entries(h, "", to);
            to += " >>";
        } else if (h.isArray()) {
            to += '[';
            const int n = h.getArrayNItems();
            for (int i = 0; i < n; ++i) {
                to += ' ';
                value(h.getArrayItem(i), to);
            }
            to += " ]";
        } else {
            to += h.unparse();
        }
    }

    // The output number of an indirect object of the current input: written when first met, or the number of
    // an equal object written before.
    int copy(QPDFObjectHandle h)
    {
        const QPDFObjGen source = h.getObjGen();
        if (const auto known = m_ids.find(source); known != m_ids.end()) {
            if (known->second == kOnTheWay) // a cycle: this object is numbered now and never shared
                known->second = m_out.reserve();
            return known->second;
        }
        m_ids[source] = kOnTheWay;
        std::string text;
        std::shared_ptr<Buffer> data;
        if (h.isStream()) {
            entries(h.getDict(), "/Length", text);
            data = h.getRawStreamData();
            text += '\n';
            text.append(reinterpret_cast<const char *>(data->getBuffer()), data->getSize());
        } else {
            value(h.isNull() ? QPDFObjectHandle::newNull() : h.shallowCopy(), text);
        }
        int &id = m_ids[source];
        if (id == kOnTheWay) {
            const auto [it, added] = m_byContent.try_emplace(text, 0);
            if (!added)
                return id = it->second;
            id = it->second = m_out.reserve();
        }
        if (data) {
            const std::size_t dictSize = text.size() - data->getSize() - 1;
            m_out.writeStream(id, QByteArrayView(text.data(), qsizetype(dictSize)),
                              QByteArrayView(reinterpret_cast<const char *>(data->getBuffer()), qsizetype(data->getSize())),
                              false);
        } else {
            m_out.writeObject(id, QByteArrayView(text.data(), qsizetype(text.size())));
        }
        return id;
    }

    static constexpr int kOnTheWay = -1;

    PdfFile &m_out;
    const int m_pages;
    std::vector<int> m_pageIds;
    std::map<QPDFObjGen, int> m_ids;                  // the current input's objects written so far
    std::unordered_map<std::string, int> m_byContent; // across inputs: what was written, by its text
};

} // namespace

void mergePdf(const QStringList &inputs, const QString &output)
{
    if (inputs.isEmpty())
        throw Error(QStringLiteral("Nenhum arquivo PDF para mesclar"));
    QString current;
    try {
        PdfFile out(output); // dropped unfinished, leaving the target as it was, when anything fails
        Assembler assembler(out);
        for (const QString &in : inputs) {
            current = in;
            QFile file(in);
            if (!file.open(QIODevice::ReadOnly))
                throw Error(QStringLiteral("%1: %2").arg(in, file.errorString()));
            // read whole: qpdf reading a small file through stdio seeks for nearly every token
            const QByteArray data = file.readAll();
            QPDF src;
            const QByteArray name = QFile::encodeName(in);
            src.processMemoryFile(name.constData(), data.constData(), size_t(data.size()));
            assembler.addPages(src);
        }
        current = output;
        out.finish(assembler.finishTree(), 0);
    } catch (const Error &e) {
        if (current.isEmpty() || e.message().startsWith(current))
            throw;
        throw Error(QStringLiteral("%1: %2").arg(current, e.message()));
    } catch (const std::exception &e) {
        throw Error(QStringLiteral("%1: %2").arg(current, QString::fromLocal8Bit(e.what())));
    }
}

} // namespace korva::sys
