/*
 * Binds objects to pugixml elements and converts element text and attributes to numbers and dates,
 * raising EBriskenError when a conversion fails. Reading is not free of side effects: a child or
 * attribute that is asked for and missing is added empty. Bindings of one tree share a core whose
 * map goes from pugixml's internal node pointer to a weak reference, so entries have to be dropped
 * before a node is freed. RemoveChildElement does this and moves bindings still in use to a copy
 * of the removed subtree.
 */
#include "config/XMLNodeU.h"

#include <QByteArray>
#include <QCoreApplication>

#include <charconv>
#include <utility>

namespace {

// Joins the direct text and CDATA pieces and skips nested elements and comments: "a<b>x</b>c"
// gives "ac".
QString TextOf(pugi::xml_node node)
{
    QByteArray text;
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            text.append(c.value());
    return QString::fromUtf8(text);
}

void ReplaceText(pugi::xml_node node, const QString &value)
{
    for (pugi::xml_node c = node.first_child(); c;) {
        // The next sibling has to be fetched first, because remove_child destroys the node.
        pugi::xml_node next = c.next_sibling();
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            node.remove_child(c);
        c = next;
    }
    // An empty value leaves no text node at all. New text goes after any child elements that were
    // kept.
    if (!value.isEmpty())
        node.append_child(pugi::node_pcdata).set_value(value.toUtf8().constData());
}

} // namespace

QString ConversionErrorText(const char *from, const char *to)
{
    return QCoreApplication::translate("TXMLNode",
                                       "Could not convert variant of type (%1) into type (%2)")
        .arg(QLatin1String(from), QLatin1String(to));
}

// Never returns, which lets ItemElement end with this call instead of a node.
void RaiseListIndexError(int index)
{
    throw EBriskenError(
        QCoreApplication::translate("TXMLNode", "List index out of bounds (%1)").arg(index));
}

// The flag only selects the error: absent content is reported as "Null", while blanks, trailing
// characters or a number beyond int are reported as "String". Surrounding blanks are accepted, so
// " 42 " gives 42.
int TextToInteger(const QString &text, bool empty)
{
    if (empty)
        throw EBriskenError(ConversionErrorText("Null", "Integer"));
    const QByteArray bytes = text.trimmed().toLatin1();
    const char *first = bytes.constData();
    const char *last = first + bytes.size();
    if (first != last && *first == '+')
        ++first;
    int value = 0;
    auto res = std::from_chars(first, last, value, 10);
    if (first == last || res.ec != std::errc() || res.ptr != last)
        throw EBriskenError(ConversionErrorText("String", "Integer"));
    return value;
}

TDateTime TextToDateTimeValue(const QString &text, bool empty)
{
    if (empty)
        throw EBriskenError(ConversionErrorText("Null", "Double"));
    TDateTime value = 0;
    if (!TryTextToDateTime(text, value))
        throw EBriskenError(ConversionErrorText("String", "Double"));
    return value;
}

TXMLNode::TXMLNode(std::shared_ptr<TXMLDocumentCore> core, pugi::xml_node node)
    : m_core(std::move(core))
    , m_node(node)
{}

TXMLNode::~TXMLNode()
{
    // Drop this binding's slot so the map does not grow with expired entries.
    auto it = m_core->Bindings.find(m_node.internal_object());
    // BindingOf replaces the slot when an element is bound as another class, so the slot may
    // already belong to a newer, live binding. Only an expired entry is erased.
    if (it != m_core->Bindings.end() && it->second.expired())
        m_core->Bindings.erase(it);
}

QString TXMLNode::NodeName() const
{
    return QString::fromUtf8(m_node.name());
}

QString TXMLNode::Text() const
{
    return TextOf(m_node);
}

void TXMLNode::SetText(const QString &value)
{
    ReplaceText(m_node, value);
}

bool TXMLNode::Detached() const
{
    return m_core->Limbo;
}

std::shared_ptr<TXMLNode> TXMLNode::ChildNode(const char *name)
{
    return ChildBinding<TXMLNode>(name);
}

// Gives the first child of that name, appending an empty one if there is none. The getters go
// through here too, so even a read can change the tree.
pugi::xml_node TXMLNode::ChildElement(const char *name)
{
    pugi::xml_node child = m_node.child(name);
    if (!child)
        child = m_node.append_child(name);
    return child;
}

QString TXMLNode::ChildText(const char *name)
{
    return TextOf(ChildElement(name));
}

void TXMLNode::SetChildText(const char *name, const QString &value)
{
    ReplaceText(ChildElement(name), value);
}

// A missing child is created empty and then raises the "Null" error, the same as one that was
// already empty.
int TXMLNode::ChildInteger(const char *name)
{
    const QString text = ChildText(name);
    return TextToInteger(text, text.isEmpty());
}

void TXMLNode::SetChildInteger(const char *name, int value)
{
    SetChildText(name, QString::number(value));
}

TDateTime TXMLNode::ChildDateTime(const char *name)
{
    const QString text = ChildText(name);
    return TextToDateTimeValue(text, text.isEmpty());
}

void TXMLNode::SetChildDateTime(const char *name, TDateTime value)
{
    SetChildText(name, DateTimeToText(value));
}

int TXMLNode::AttributeInteger(const char *name)
{
    pugi::xml_attribute attr = m_node.attribute(name);
    // Adds the attribute with an empty value, so the conversion below raises for it.
    if (!attr)
        attr = m_node.append_attribute(name);
    const QString text = QString::fromUtf8(attr.value());
    return TextToInteger(text, text.isEmpty());
}

void TXMLNode::SetAttributeInteger(const char *name, int value)
{
    pugi::xml_attribute attr = m_node.attribute(name);
    if (!attr)
        attr = m_node.append_attribute(name);
    attr.set_value(value);
}

// Takes a direct child of this element. Bindings in use are first moved to a copy in a separate
// core, and the original is destroyed last, since the steps before still walk it.
void TXMLNode::RemoveChildElement(pugi::xml_node child)
{
    // Collect the live bindings of the subtree (iteratively: trees may be deep).
    std::vector<std::pair<pugi::xml_node, std::shared_ptr<TXMLNode>>> live;
    std::vector<pugi::xml_node> stack{child};
    while (!stack.empty()) {
        pugi::xml_node n = stack.back();
        stack.pop_back();
        auto it = m_core->Bindings.find(n.internal_object());
        if (it != m_core->Bindings.end()) {
            // The shared pointer keeps the binding alive until the move is complete.
            if (auto b = it->second.lock())
                live.emplace_back(n, std::move(b));
            // Erased even when expired: pugixml can reuse a freed node's address, and a stale key
            // would then tie a new element to an old binding.
            m_core->Bindings.erase(it);
        }
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_element)
                stack.push_back(c);
    }

    if (!live.empty()) {
        // Keep the subtree alive in a document of its own and move the bindings there.
        auto limbo = std::make_shared<TXMLDocumentCore>();
        limbo->Limbo = true;
        pugi::xml_node copy = limbo->Doc.append_copy(child);
        // Maps each original element to its copy. Both trees have the same shape, so walking their
        // children in step pairs them; text and comments are stepped over on both sides to stay
        // aligned.
        std::unordered_map<const void *, pugi::xml_node> twin;
        std::vector<std::pair<pugi::xml_node, pugi::xml_node>> pairs{{child, copy}};
        while (!pairs.empty()) {
            auto [a, b] = pairs.back();
            pairs.pop_back();
            twin.emplace(a.internal_object(), b);
            pugi::xml_node cb = b.first_child();
            for (pugi::xml_node ca = a.first_child(); ca && cb;
                 ca = ca.next_sibling(), cb = cb.next_sibling())
                if (ca.type() == pugi::node_element)
                    pairs.emplace_back(ca, cb);
        }
        for (auto &[node, binding] : live) {
            pugi::xml_node moved = twin.at(node.internal_object());
            // Core and node change together, since a node handle is valid only while its own
            // document lives. The bindings own the new core and its map refers back weakly, so it
            // is freed with the last of them.
            binding->m_core = limbo;
            binding->m_node = moved;
            limbo->Bindings[moved.internal_object()] = binding;
        }
    }
    m_node.remove_child(child);
}

// Reads the elements directly and creates no bindings.
std::vector<QString> TXMLTextList::Names()
{
    std::vector<QString> names;
    for (pugi::xml_node c = DOMNode().child(ItemName()); c; c = c.next_sibling(ItemName()))
        names.push_back(TextOf(c));
    return names;
}

IXMLNode TXMLTextList::Add(const QString &text)
{
    IXMLNode item = BindingOf<TXMLNode>(Core(), AppendItem());
    item->SetText(text);
    return item;
}

IXMLNode TXMLTextList::Insert(int index, const QString &text)
{
    // A negative index raises before the tree is changed; one at or past the item count appends.
    IXMLNode item = BindingOf<TXMLNode>(Core(), InsertItem(index));
    item->SetText(text);
    return item;
}
