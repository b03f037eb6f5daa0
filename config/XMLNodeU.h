#pragma once

#include "config/DateTimeU.h"
#include "config/ErrorsU.h"

#include <QString>

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class TXMLNode;

/// One XML tree and the binding object of each of its elements. A removed
/// subtree moves into a document core of its own, so its bindings stay valid.
class TXMLDocumentCore {
public:
    pugi::xml_document Doc;
    bool Limbo = false; // holds a removed subtree
    std::unordered_map<const void *, std::weak_ptr<TXMLNode>> Bindings;
};

/// The generic binding of one element. Every read goes to the tree and every
/// write changes it at once; the binding holds no data of its own. There is
/// one binding per element for the element's lifetime.
class TXMLNode : public std::enable_shared_from_this<TXMLNode> {
public:
    TXMLNode(std::shared_ptr<TXMLDocumentCore> core, pugi::xml_node node);
    virtual ~TXMLNode();
    TXMLNode(const TXMLNode &) = delete;
    TXMLNode &operator=(const TXMLNode &) = delete;

    QString NodeName() const;
    /// The element's own text content.
    QString Text() const;
    void SetText(const QString &value);
    /// True once the element has been removed from its document.
    bool Detached() const;

    pugi::xml_node DOMNode() const { return m_node; }
    const std::shared_ptr<TXMLDocumentCore> &Core() const { return m_core; }

    /// The binding of a child element, created (empty, at the end) when missing.
    std::shared_ptr<TXMLNode> ChildNode(const char *name);

    /// The binding of an element of the same tree; T is the class to bind it with.
    template <class T>
    static std::shared_ptr<T> BindingOf(const std::shared_ptr<TXMLDocumentCore> &core,
                                        pugi::xml_node node)
    {
        auto &slot = core->Bindings[node.internal_object()];
        if (auto existing = std::dynamic_pointer_cast<T>(slot.lock()))
            return existing;
        auto binding = std::make_shared<T>(core, node);
        slot = binding;
        return binding;
    }

protected:
    pugi::xml_node ChildElement(const char *name);
    template <class T> std::shared_ptr<T> ChildBinding(const char *name)
    {
        return BindingOf<T>(m_core, ChildElement(name));
    }

    QString ChildText(const char *name);
    void SetChildText(const char *name, const QString &value);
    int ChildInteger(const char *name);
    void SetChildInteger(const char *name, int value);
    TDateTime ChildDateTime(const char *name);
    void SetChildDateTime(const char *name, TDateTime value);
    int AttributeInteger(const char *name);
    void SetAttributeInteger(const char *name, int value);

    /// Removes a child element with its subtree; live bindings in it become detached.
    void RemoveChildElement(pugi::xml_node child);

private:
    friend class TXMLDocumentCore;
    std::shared_ptr<TXMLDocumentCore> m_core;
    pugi::xml_node m_node;
};

using IXMLNode = std::shared_ptr<TXMLNode>;

/// Conversions of the document's value kinds; they raise the conversion error.
int TextToInteger(const QString &text, bool empty);
TDateTime TextToDateTimeValue(const QString &text, bool empty);
QString ConversionErrorText(const char *from, const char *to);

/// The error of a list index outside 0..Count-1.
[[noreturn]] void RaiseListIndexError(int index);

/// A list: the children that bear one item name, in document order.
template <class Item> class TXMLNodeCollection : public TXMLNode {
public:
    TXMLNodeCollection(std::shared_ptr<TXMLDocumentCore> core, pugi::xml_node node,
                       const char *itemName)
        : TXMLNode(std::move(core), node)
        , m_itemName(itemName)
    {}

    int Count() const
    {
        int n = 0;
        for (pugi::xml_node c = DOMNode().child(m_itemName); c; c = c.next_sibling(m_itemName))
            ++n;
        return n;
    }

    /// The item's binding at an index (generic node access of every list).
    std::shared_ptr<Item> Node(int index) { return BindingOf<Item>(Core(), ItemElement(index)); }

    /// Every item's binding, in one pass over the children.
    std::vector<std::shared_ptr<Item>> Items()
    {
        std::vector<std::shared_ptr<Item>> items;
        for (pugi::xml_node c = DOMNode().child(m_itemName); c; c = c.next_sibling(m_itemName))
            items.push_back(BindingOf<Item>(Core(), c));
        return items;
    }

    /// Removes every item and leaves the list's other children in place.
    void Clear()
    {
        while (pugi::xml_node c = DOMNode().child(m_itemName))
            RemoveChildElement(c);
    }

    void Delete(int index) { RemoveChildElement(ItemElement(index)); }

    /// Removes the given item and gives the index it had, or -1 when it is not in the list.
    int Remove(const std::shared_ptr<TXMLNode> &item)
    {
        if (!item || item->Core() != Core())
            return -1;
        int index = 0;
        for (pugi::xml_node c = DOMNode().child(m_itemName); c;
             c = c.next_sibling(m_itemName), ++index) {
            if (c == item->DOMNode()) {
                RemoveChildElement(c);
                return index;
            }
        }
        return -1;
    }

    /// The index of an item binding, or -1.
    int IndexOf(const std::shared_ptr<TXMLNode> &item) const
    {
        if (!item || item->Core() != Core())
            return -1;
        int index = 0;
        for (pugi::xml_node c = DOMNode().child(m_itemName); c;
             c = c.next_sibling(m_itemName), ++index)
            if (c == item->DOMNode())
                return index;
        return -1;
    }

protected:
    pugi::xml_node ItemElement(int index) const
    {
        if (index >= 0) {
            int i = 0;
            for (pugi::xml_node c = DOMNode().child(m_itemName); c;
                 c = c.next_sibling(m_itemName), ++i)
                if (i == index)
                    return c;
        }
        RaiseListIndexError(index);
    }

    pugi::xml_node AppendItem() { return DOMNode().append_child(m_itemName); }

    /// Inserts at child position `index` of the list element; past the end it appends.
    pugi::xml_node InsertItem(int index)
    {
        if (index < 0)
            RaiseListIndexError(index);
        if (index >= Count())
            return AppendItem();
        int i = 0;
        for (pugi::xml_node c = DOMNode().first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element)
                continue;
            if (i == index)
                return DOMNode().insert_child_before(m_itemName, c);
            ++i;
        }
        return AppendItem();
    }

    const char *ItemName() const { return m_itemName; }

private:
    const char *m_itemName;
};

/// A list of text items named `Name`.
class TXMLTextList : public TXMLNodeCollection<TXMLNode> {
public:
    TXMLTextList(std::shared_ptr<TXMLDocumentCore> core, pugi::xml_node node)
        : TXMLNodeCollection(std::move(core), node, "Name")
    {}
    QString Name(int index) { return Node(index)->Text(); }
    std::vector<QString> Names();
    IXMLNode Add(const QString &text);
    IXMLNode Insert(int index, const QString &text);
};
