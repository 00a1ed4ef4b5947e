#include "Cf4Schema.h"

#include "Cf4Resource.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <libxml/xmlerror.h>

#include <stdexcept>

namespace {

// Collects libxml2's messages while it lives instead of letting them go to the standard error.
class ErrorCollector {
public:
    ErrorCollector() { xmlSetStructuredErrorFunc(this, &ErrorCollector::collect); }
    ~ErrorCollector() { xmlSetStructuredErrorFunc(nullptr, nullptr); }
    ErrorCollector(const ErrorCollector &) = delete;
    ErrorCollector &operator=(const ErrorCollector &) = delete;

    QStringList messages;

private:
    static void collect(void *self, xmlErrorPtr error)
    {
        if (error && error->message)
            static_cast<ErrorCollector *>(self)->messages << QString::fromUtf8(error->message).trimmed();
    }
};

// Characters XML 1.0 cannot carry at all (control characters but tab, line feed and carriage
// return) are left out, so that what libxml2 writes stays well-formed; the export's rules refuse
// a document that holds one, naming its box, before any file is written. Everything else goes as
// it is and libxml2 escapes it.
QByteArray xmlText(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x20 ? (u != 0xFFFE && u != 0xFFFF) : (u == u'\t' || u == u'\n' || u == u'\r'))
            kept += c;
    }
    return kept.toUtf8();
}

const xmlChar *xml(const QByteArray &bytes)
{
    return reinterpret_cast<const xmlChar *>(bytes.constData());
}

struct DocFree {
    void operator()(xmlDoc *doc) const { xmlFreeDoc(doc); }
};
struct ValidFree {
    void operator()(xmlValidCtxt *context) const { xmlFreeValidCtxt(context); }
};

} // namespace

struct Cf4Schema::Dtd {
    xmlDtdPtr dtd = nullptr;
    ~Dtd() { xmlFreeDtd(dtd); }
};

const Cf4Schema &Cf4Schema::insurer()
{
    static const Cf4Schema schema(cf4Resource("CF4.dtd"));
    return schema;
}

Cf4Schema::Cf4Schema(const QByteArray &dtd) : m_dtd(std::make_unique<Dtd>())
{
    xmlInitParser();
    ErrorCollector errors;
    // xmlIOParseDTD takes the buffer over.
    xmlParserInputBufferPtr input = xmlParserInputBufferCreateMem(dtd.constData(), int(dtd.size()), XML_CHAR_ENCODING_NONE);
    m_dtd->dtd = input ? xmlIOParseDTD(nullptr, input, XML_CHAR_ENCODING_NONE) : nullptr;
    if (!m_dtd->dtd)
        throw std::runtime_error(("the CF4 schema cannot be read: " + errors.messages.join(u"; ")).toStdString());
    // The declarations are the DTD's children in the order they were written.
    for (xmlNodePtr node = m_dtd->dtd->children; node; node = node->next) {
        if (node->type != XML_ATTRIBUTE_DECL)
            continue;
        const auto *attribute = reinterpret_cast<xmlAttributePtr>(node);
        m_attributes[QByteArray(reinterpret_cast<const char *>(attribute->elem))]
            << QByteArray(reinterpret_cast<const char *>(attribute->name));
    }
}

Cf4Schema::~Cf4Schema() = default;

QList<QByteArray> Cf4Schema::attributesOf(const QByteArray &element) const
{
    return m_attributes.value(element);
}

Cf4Schema::Written Cf4Schema::write(const Cf4Element &root) const
{
    std::unique_ptr<xmlDoc, DocFree> doc(xmlNewDoc(xml("1.0")));
    const auto makeNode = [&](const auto &self, const Cf4Element &element, xmlNodePtr parent) -> void {
        xmlNodePtr node = parent ? xmlNewChild(parent, nullptr, xml(element.name), nullptr)
                                 : xmlNewDocNode(doc.get(), nullptr, xml(element.name), nullptr);
        if (!parent)
            xmlDocSetRootElement(doc.get(), node);
        QList<QByteArray> names = attributesOf(element.name);
        // An attribute the schema does not declare is written too, so that validation names it.
        for (const auto &[name, value] : element.attributes) {
            if (!names.contains(name))
                names << name;
        }
        for (const QByteArray &name : names)
            xmlNewProp(node, xml(name), xml(xmlText(element.value(name))));
        for (const Cf4Element &child : element.children)
            self(self, child, node);
    };
    makeNode(makeNode, root, nullptr);

    Written written;
    {
        ErrorCollector errors;
        std::unique_ptr<xmlValidCtxt, ValidFree> context(xmlNewValidCtxt());
        if (!xmlValidateDtd(context.get(), doc.get(), m_dtd->dtd) && errors.messages.isEmpty())
            errors.messages << QStringLiteral("the document does not follow the schema");
        written.errors = errors.messages;
    }
    xmlChar *memory = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(doc.get(), &memory, &size, "UTF-8", 1);
    written.xml = QByteArray(reinterpret_cast<const char *>(memory), size);
    xmlFree(memory);
    return written;
}
