#pragma once

#include "config/ErrorsU.h"

#include <QString>

#include <optional>

/// Reads the fields of a document record through their typed bindings, with a
/// fallback per field: a missing, empty or malformed value gives the fallback
/// instead of raising, and the first failure's message is kept so the caller
/// can report it once. Every read of a setting or record goes through one.
class TFieldReader {
public:
    /// `node.*getter()`, or `fallback` when the value cannot be read.
    template <class TNode, class TValue>
    TValue Read(TNode &node, TValue (TNode::*getter)(), TValue fallback)
    {
        try {
            return (node.*getter)();
        } catch (const EBriskenError &e) {
            Remember(e.Message());
            return fallback;
        }
    }

    /// `node.*getter()`, or nothing when the value cannot be read: for a field
    /// without a fallback worth showing.
    template <class TNode, class TValue>
    std::optional<TValue> ReadOptional(TNode &node, TValue (TNode::*getter)())
    {
        try {
            return (node.*getter)();
        } catch (const EBriskenError &e) {
            Remember(e.Message());
            return std::nullopt;
        }
    }

    /// A flag: any non-zero number is on.
    template <class TNode> bool ReadFlag(TNode &node, int (TNode::*getter)(), bool fallback)
    {
        return Read(node, getter, fallback ? 1 : 0) != 0;
    }

    /// Notes a failure found by the caller (a value out of its range, say).
    void Remember(const QString &message)
    {
        if (m_firstError.isEmpty())
            m_firstError = message;
    }

    bool Ok() const { return m_firstError.isEmpty(); }
    /// The first failure's message; empty when every field was read.
    const QString &FirstError() const { return m_firstError; }

private:
    QString m_firstError;
};
