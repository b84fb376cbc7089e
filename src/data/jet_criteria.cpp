/*
 * Parses a Jet criteria text once into a tree of Node values and tests that tree against rows.
 * Parser works by recursive descent over the tokens of tokenizeSql with the blanks removed, so OR
 * binds loosest, then AND, then NOT, then a single comparison. evaluate walks the tree with
 * three-valued logic (true, false, or unknown as an empty optional) and reads field values through
 * the caller's lookup only while matching. A row matches only when the result is exactly true.
 * Syntax errors raised by the tokenizer are reported as criteria syntax errors.
 */
#include "data/jet_criteria.h"

#include "data/jet_error.h"
#include "data/sql_tokens.h"

#include <charconv>
#include <optional>
#include <string>
#include <vector>

namespace zelsap {

using K = SqlToken::Kind;

struct JetCriteria::Node {
    // Children by type: Or, And and Compare have two, Not and IsNull one, Between three (the
    // value, the low end and the high end).
    enum class Type { Or, And, Not, Compare, IsNull, Between, Field, Literal } type;
    std::string op;     // Compare: = <> < > <= >=; IsNull: "not" when negated
    std::string name;   // Field
    Variant value;      // Literal
    std::vector<std::unique_ptr<Node>> children;
};

namespace {

using Node = JetCriteria::Node;
using Tri = std::optional<bool>;

// Every parse failure ends here with the criteria syntax error.
[[noreturn]] void syntax() { throw jetError(jet_error::CriteriaSyntax); }

std::unique_ptr<Node> make(Node::Type type)
{
    auto node = std::make_unique<Node>();
    node->type = type;
    return node;
}

// #m/d/y# as Jet writes dates; two-digit years fall into 1930..2029. A
// year beyond 9999 is no date (and no overflow while parsing).
std::optional<Date> dateLiteral(const std::string& text)
{
    // An ISO date is tried first; only otherwise is the text read as month/day/year.
    if (auto iso = Date::fromIso(text))
        return iso;
    int parts[3] = {};
    const char* p = text.data();
    const char* const end = p + text.size();
    for (int i = 0; i < 3; ++i) {
        // The second and third parts must each be preceded by a slash, so "1-5-2024" fails.
        if (i > 0 && (p == end || *p++ != '/'))
            return std::nullopt;
        // from_chars fails on a number that does not fit an int, so a very long year ends in
        // nullopt rather than overflowing.
        const auto [next, ec] = std::from_chars(p, end, parts[i]);
        if (ec != std::errc())
            return std::nullopt;
        p = next;
    }
    const int m = parts[0], d = parts[1], y = parts[2];
    if (m < 1 || m > 12 || d < 1 || d > 31 || y < 0 || y > 9999)
        return std::nullopt;
    // Examples: "1/5/29" gives 2029-01-05, "1/5/30" gives 1930-01-05, and "1/5/130" keeps the year
    // 130.
    return Date::serial(y < 100 ? (y < 30 ? 2000 + y : 1900 + y) : y, m, d);
}

class Parser {
public:
    explicit Parser(std::string_view text)
    {
        // With blanks dropped, every position in tokens_ is a meaningful token.
        for (SqlToken& t : tokenizeSql(text))
            if (t.kind != K::Space)
                tokens_.push_back(std::move(t));
    }

    std::unique_ptr<Node> parseAll()
    {
        auto node = parseOr();
        // Tokens left after a complete condition are an error, so "a = 1 b" fails.
        if (pos_ != tokens_.size())
            syntax();
        return node;
    }

private:
    const SqlToken* peek() const { return pos_ < tokens_.size() ? &tokens_[pos_] : nullptr; }
    bool acceptWord(std::string_view w)
    {
        if (peek() && peek()->isWord(w)) {
            ++pos_;
            return true;
        }
        return false;
    }
    bool acceptPunct(std::string_view p)
    {
        if (peek() && peek()->isPunct(p)) {
            ++pos_;
            return true;
        }
        return false;
    }

    std::unique_ptr<Node> binary(Node::Type type, std::unique_ptr<Node> a, std::unique_ptr<Node> b)
    {
        auto node = make(type);
        node->children.push_back(std::move(a));
        node->children.push_back(std::move(b));
        return node;
    }

    std::unique_ptr<Node> parseOr()
    {
        auto left = parseAnd();
        // Left-associative: "a OR b OR c" becomes Or(Or(a, b), c).
        while (acceptWord("OR"))
            left = binary(Node::Type::Or, std::move(left), parseAnd());
        return left;
    }
    std::unique_ptr<Node> parseAnd()
    {
        auto left = parseNot();
        while (acceptWord("AND"))
            left = binary(Node::Type::And, std::move(left), parseNot());
        return left;
    }
    std::unique_ptr<Node> parseNot()
    {
        if (acceptWord("NOT")) {
            auto node = make(Node::Type::Not);
            // NOT applies to the whole comparison after it, so "NOT a = 1" is Not(a = 1), and it
            // may repeat, as in "NOT NOT a = 1".
            node->children.push_back(parseNot());
            return node;
        }
        return parseComparison();
    }
    std::unique_ptr<Node> parseComparison()
    {
        // Parentheses enclose a whole condition, not an operand, so "(a) = 1" fails: the inner "a"
        // has no operator before the ")".
        if (acceptPunct("(")) {
            auto inner = parseOr();
            if (!acceptPunct(")"))
                syntax();
            return inner;
        }
        auto left = parseOperand();
        if (acceptWord("IS")) {
            auto node = make(Node::Type::IsNull);
            node->op = acceptWord("NOT") ? "not" : "";
            if (!acceptWord("NULL"))
                syntax();
            node->children.push_back(std::move(left));
            return node;
        }
        if (acceptWord("BETWEEN")) {
            auto node = make(Node::Type::Between);
            node->children.push_back(std::move(left));
            node->children.push_back(parseOperand());
            // The AND of BETWEEN is consumed here before parseAnd sees it, so "x BETWEEN 1 AND 5
            // AND y = 2" is And(Between, y = 2).
            if (!acceptWord("AND"))
                syntax();
            node->children.push_back(parseOperand());
            return node;
        }
        for (const char* op : {"=", "<>", "!=", "<=", ">=", "<", ">"}) {
            if (acceptPunct(op)) {
                auto node = binary(Node::Type::Compare, std::move(left), parseOperand());
                // "!=" is stored as "<>", so evaluate knows six operators.
                node->op = std::string(op) == "!=" ? "<>" : op;
                return node;
            }
        }
        // An operand alone is no condition, so a bare field such as "Aktiv" fails.
        syntax();
    }
    std::unique_ptr<Node> literal(Variant value)
    {
        auto node = make(Node::Type::Literal);
        node->value = std::move(value);
        return node;
    }
    std::unique_ptr<Node> parseOperand()
    {
        const SqlToken* t = peek();
        if (!t)
            syntax();
        ++pos_;
        bool negative = false;
        // A sign is accepted only in front of a number, so "-Betrag" fails.
        if (t->isPunct("-") || t->isPunct("+")) {
            negative = t->isPunct("-");
            t = peek();
            if (!t || t->kind != K::Number)
                syntax();
            ++pos_;
        }
        switch (t->kind) {
        case K::Number: {
            double value = 0;
            std::from_chars(t->text.data(), t->text.data() + t->text.size(), value);
            return literal(Variant(negative ? -value : value));
        }
        case K::String: return literal(Variant(t->stringValue()));
        case K::Bracketed: {
            auto node = make(Node::Type::Field);
            // Drops the square brackets: "[Obj Nr]" names the field "Obj Nr".
            node->name = t->text.substr(1, t->text.size() - 2);
            return node;
        }
        case K::Word: {
            if (t->isWord("NULL"))
                return literal(Variant::null());
            if (t->isWord("TRUE") || t->isWord("FALSE"))
                return literal(Variant(static_cast<std::int32_t>(t->isWord("TRUE") ? -1 : 0)));
            auto node = make(Node::Type::Field);
            node->name = t->text;
            return node;
        }
        case K::Punct:
            // Collects the texts of the tokens up to the next "#". Blanks were dropped in the
            // constructor, so "# 1/5/2024 #" becomes "1/5/2024".
            if (t->text == "#") {
                std::string text;
                while (peek() && !peek()->isPunct("#"))
                    text += tokens_[pos_++].text;
                if (!acceptPunct("#"))
                    syntax();
                if (auto date = dateLiteral(text))
                    return literal(Variant(*date));
            }
            // Reached for any other punctuation and for a "#…#" text that is no valid date.
            syntax();
        default: syntax();
        }
    }

    std::vector<SqlToken> tokens_;
    std::size_t pos_ = 0;
};

// Compares byte by byte after std::tolower, so the result follows the C locale. order gives the
// first differing byte, or else puts the shorter text first: "abc" against "ABD" gives -1, and
// "ab" against "abc" also gives -1.
bool textEqualFolded(const std::string& a, const std::string& b, int& order)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int x = std::tolower(static_cast<unsigned char>(a[i]));
        const int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y) {
            order = x < y ? -1 : 1;
            return false;
        }
    }
    order = a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
    return order == 0;
}

// A value that cannot be read as a number turns the conversion error into a data type mismatch.
double numberOf(const Variant& v)
{
    try {
        return v.asDouble();
    } catch (const RuntimeError&) {
        throw jetError(jet_error::DataTypeMismatch);
    }
}

// -1, 0, 1; nullopt when either side is Null.
std::optional<int> compare(const Variant& a, const Variant& b)
{
    // Empty counts as Null here, so comparing it is never true or false.
    if (a.isNull() || b.isNull() || a.isEmpty() || b.isEmpty())
        return std::nullopt;
    using Kind = Variant::Kind;
    // If either side is a date, both are compared as dates, and a side that asDate rejects gives a
    // data type mismatch.
    if (a.kind() == Kind::Date || b.kind() == Kind::Date) {
        try {
            const auto x = a.asDate().serialNumber(), y = b.asDate().serialNumber();
            return x < y ? -1 : x > y ? 1 : 0;
        } catch (const RuntimeError&) {
            throw jetError(jet_error::DataTypeMismatch);
        }
    }
    // Only two texts are compared as text, without regard to case. A text against a number goes
    // through asDouble, so "10" against 9 gives 1.
    if (a.kind() == Kind::String && b.kind() == Kind::String) {
        int order = 0;
        textEqualFolded(a.asText(), b.asText(), order);
        return order;
    }
    const double x = numberOf(a), y = numberOf(b);
    return x < y ? -1 : x > y ? 1 : 0;
}

Variant evaluateOperand(const Node& node, const JetCriteria::FieldLookup& field)
{
    if (node.type == Node::Type::Literal)
        return node.value;
    const Variant* value = field(node.name);
    // The lookup's nullptr becomes the unknown-field error, which carries the field's name.
    if (!value)
        throw jetError(jet_error::UnknownField, node.name);
    return *value;
}

Tri evaluate(const Node& node, const JetCriteria::FieldLookup& field)
{
    switch (node.type) {
    case Node::Type::Or: {
        // Both sides are always evaluated, so an unknown field on the right throws even when the
        // left side is true.
        const Tri a = evaluate(*node.children[0], field), b = evaluate(*node.children[1], field);
        // True on either side wins, then unknown, then false. Example: a comparison with Null OR a
        // true comparison gives true.
        if (a == true || b == true)
            return true;
        if (!a || !b)
            return std::nullopt;
        return false;
    }
    case Node::Type::And: {
        const Tri a = evaluate(*node.children[0], field), b = evaluate(*node.children[1], field);
        // False on either side wins, so a comparison with Null AND a false one gives false.
        if (a == false || b == false)
            return false;
        if (!a || !b)
            return std::nullopt;
        return true;
    }
    case Node::Type::Not: {
        const Tri a = evaluate(*node.children[0], field);
        // Negating unknown leaves it unknown.
        return a ? Tri(!*a) : std::nullopt;
    }
    case Node::Type::IsNull: {
        const Variant v = evaluateOperand(*node.children[0], field);
        // IS NULL always gives true or false and treats Empty as Null.
        const bool isNull = v.isNull() || v.isEmpty();
        return node.op == "not" ? !isNull : isNull;
    }
    case Node::Type::Between: {
        const Variant v = evaluateOperand(*node.children[0], field);
        const auto low = compare(v, evaluateOperand(*node.children[1], field));
        const auto high = compare(v, evaluateOperand(*node.children[2], field));
        if (!low || !high)
            return std::nullopt;
        // Both ends are included. A reversed range such as "x BETWEEN 5 AND 1" is never true,
        // since it needs 5 <= x <= 1.
        return *low >= 0 && *high <= 0;
    }
    case Node::Type::Compare: {
        const auto order = compare(evaluateOperand(*node.children[0], field),
                                   evaluateOperand(*node.children[1], field));
        if (!order)
            return std::nullopt;
        const std::string& op = node.op;
        if (op == "=")
            return *order == 0;
        if (op == "<>")
            return *order != 0;
        if (op == "<")
            return *order < 0;
        if (op == ">")
            return *order > 0;
        if (op == "<=")
            return *order <= 0;
        // Only ">=" remains after the checks above.
        return *order >= 0;
    }
    case Node::Type::Field:
    case Node::Type::Literal: break;
    }
    // Reached when a Field or Literal node stands where a condition belongs.
    throw jetError(jet_error::CriteriaSyntax);
}

} // namespace

JetCriteria::JetCriteria(std::string_view text)
{
    try {
        root_ = Parser(text).parseAll();
    } catch (const RuntimeError& error) {
        // Only the tokenizer's SQL syntax error is renamed; any other runtime error passes through
        // unchanged.
        if (error.number() == jet_error::SqlSyntax)
            throw jetError(jet_error::CriteriaSyntax);
        throw;
    }
}

JetCriteria::~JetCriteria() = default;
JetCriteria::JetCriteria(JetCriteria&&) noexcept = default;
JetCriteria& JetCriteria::operator=(JetCriteria&&) noexcept = default;

// Both unknown and false count as no match.
bool JetCriteria::matches(const FieldLookup& field) const { return evaluate(*root_, field) == true; }

} // namespace zelsap
