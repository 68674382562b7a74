/*
 * Turns a formula text into a tree of shared, immutable nodes and evaluates that tree against a
 * FormulaContext. The Parser is recursive descent with one cursor over a string view: sums call
 * products, products call unary signs, unary calls primaries, and parentheses and call arguments
 * re-enter at sums, so * and / bind tighter than + and -, and each level folds left to right.
 * Syntax faults throw DrawError while parsing; evaluation returns an Error value instead, which
 * the first failing operand passes upward.
 */
#include "draw/model/Formula.h"

#include "core/TextUtil.h"
#include "draw/model/DrawError.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace qm::draw {

// One node shape serves every kind: Number and Boolean use number (0 or 1 for Boolean), Text,
// Reference and Call use text, Negate has one argument, and Binary has two plus op.
struct FormulaNode {
    enum class Kind { Number, Text, Boolean, Reference, Call, Negate, Binary };
    Kind kind = Kind::Number;
    double number = 0;
    std::string text;  // string constant, reference name or function name (upper case)
    char op = 0;
    std::vector<FormulaPtr> args;
};

// Matches unit words without regard to case, with or without a trailing dot; 0 tells parseNumber
// the word is no unit.
double inchesPerUnit(std::string_view unit) {
    struct Unit { const char* word; double inches; };
    static const Unit units[] = {
        {"in.", 1.0}, {"in", 1.0}, {"\"", 1.0}, {"pt.", 1.0 / 72}, {"pt", 1.0 / 72},
        {"ft.", 12.0}, {"ft", 12.0}, {"mm", 1.0 / 25.4}, {"cm", 1.0 / 2.54},
    };
    for (const auto& u : units)
        if (equalsNoCase(unit, u.word)) return u.inches;
    return 0;
}

namespace {

bool isNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
// A dot continues a name, so Char.Size reads as one reference name.
bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; }

// The functions a formula may call, with their argument counts.
struct FunctionSpec { const char* name; std::size_t minArgs; std::size_t maxArgs; };
// Parsing rejects any other called name, so the evaluator's Call case meets only these four.
constexpr FunctionSpec kFunctions[] = {
    {"GUARD", 1, 1}, {"TEXTWIDTH", 1, 2}, {"TEXTHEIGHT", 2, 2}, {"RGB", 3, 3},
};

class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    FormulaPtr parseAll() {
        skipBlanks();
        // Only one leading = is skipped; a second one reaches parsePrimary and fails.
        if (peek() == '=') { ++pos_; }
        auto node = parseSum();
        skipBlanks();
        // Anything the grammar did not consume, such as a word after a number that is no unit,
        // fails here.
        if (pos_ != text_.size()) fail("unexpected text");
        return node;
    }

private:
    [[noreturn]] void fail(const std::string& why) const {
        throw DrawError("#NAME? formula error (" + why + ") in: " + std::string(text_));
    }
    char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
    void skipBlanks() {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    }

    FormulaPtr parseSum() {
        auto left = parseProduct();
        for (;;) {
            skipBlanks();
            char c = peek();
            if (c != '+' && c != '-') return left;
            ++pos_;
            // Folding into left makes 8-2-1 parse as (8-2)-1, giving 5.
            left = binary(c, left, parseProduct());
        }
    }
    FormulaPtr parseProduct() {
        auto left = parseUnary();
        for (;;) {
            skipBlanks();
            char c = peek();
            if (c != '*' && c != '/') return left;
            ++pos_;
            left = binary(c, left, parseUnary());
        }
    }
    FormulaPtr parseUnary() {
        skipBlanks();
        // Signs nest by recursion, so --2 is a Negate of a Negate, while a unary + adds no node.
        if (peek() == '-') {
            ++pos_;
            auto n = std::make_shared<FormulaNode>();
            n->kind = FormulaNode::Kind::Negate;
            n->args.push_back(parseUnary());
            return n;
        }
        if (peek() == '+') { ++pos_; return parseUnary(); }
        return parsePrimary();
    }
    FormulaPtr parsePrimary() {
        skipBlanks();
        char c = peek();
        if (c == '(') {
            ++pos_;
            auto inner = parseSum();
            skipBlanks();
            if (peek() != ')') fail("missing )");
            ++pos_;
            return inner;
        }
        if (c == '"') return parseString();
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') return parseNumber();
        if (isNameStart(c)) return parseName();
        fail("unexpected character");
    }
    FormulaPtr parseString() {
        ++pos_;
        std::string value;
        for (;;) {
            if (pos_ >= text_.size()) fail("unterminated string");
            char c = text_[pos_++];
            if (c == '"') {
                // A doubled quote inside a string stands for one quote, so the text "a""b" yields
                // a"b, the form QuoteFormulaString writes.
                if (peek() == '"') { value += '"'; ++pos_; continue; }
                break;
            }
            value += c;
        }
        auto n = std::make_shared<FormulaNode>();
        n->kind = FormulaNode::Kind::Text;
        n->text = std::move(value);
        return n;
    }
    FormulaPtr parseNumber() {
        std::size_t start = pos_;
        while (pos_ < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '.'))
            ++pos_;
        double value = 0;
        auto [ptr, ec] = std::from_chars(text_.data() + start, text_.data() + pos_, value);
        // Digits and dots are taken together, so 1.2.3 stops from_chars short of the end and fails
        // as a bad number.
        if (ec != std::errc() || ptr != text_.data() + pos_) fail("bad number");
        // An optional unit word after the number.
        std::size_t save = pos_;
        // Blanks may separate a number from its unit; when no unit is found, pos_ goes back to
        // just after the digits.
        skipBlanks();
        std::size_t unitStart = pos_;
        while (pos_ < text_.size() && (std::isalpha(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '"'))
            ++pos_;
        // A trailing dot joins the unit only after letters or a quote mark, so 3in. reads the unit
        // in. while a lone dot is left in place.
        if (pos_ < text_.size() && text_[pos_] == '.' && pos_ > unitStart) ++pos_;
        std::string_view unit = text_.substr(unitStart, pos_ - unitStart);
        double scale = unit.empty() ? 0 : inchesPerUnit(unit);
        if (scale == 0) {
            pos_ = save;
            scale = 1;
        }
        auto n = std::make_shared<FormulaNode>();
        n->kind = FormulaNode::Kind::Number;
        // Lengths end up in inches: 2ft gives 24, 72pt gives 1, and a plain 5 keeps scale 1.
        n->number = value * scale;
        return n;
    }
    FormulaPtr parseName() {
        std::size_t start = pos_;
        while (pos_ < text_.size() && isNameChar(text_[pos_])) ++pos_;
        // An exclamation mark joins a sheet name and a cell name, as in ThePage!PageHeight, into
        // one reference.
        if (peek() == '!') {
            ++pos_;
            if (!isNameStart(peek())) fail("bad reference");
            while (pos_ < text_.size() && isNameChar(text_[pos_])) ++pos_;
        }
        std::string name(text_.substr(start, pos_ - start));
        skipBlanks();
        auto n = std::make_shared<FormulaNode>();
        // Any name followed by an opening parenthesis is a call; upper-casing lets guard( match
        // GUARD.
        if (peek() == '(') {
            ++pos_;
            n->kind = FormulaNode::Kind::Call;
            n->text = toUpperAscii(name);
            skipBlanks();
            if (peek() != ')') {
                for (;;) {
                    n->args.push_back(parseSum());
                    skipBlanks();
                    if (peek() == ',') { ++pos_; continue; }
                    break;
                }
            }
            if (peek() != ')') fail("missing )");
            ++pos_;
            // The function is checked only after its arguments parse, so a syntax fault inside
            // them is reported before an unknown name.
            const FunctionSpec* spec = nullptr;
            for (const auto& f : kFunctions)
                if (n->text == f.name) spec = &f;
            if (!spec) fail("unknown function " + name);
            if (n->args.size() < spec->minArgs || n->args.size() > spec->maxArgs)
                fail("wrong argument count for " + name);
            return n;
        }
        // TRUE and FALSE, in any letter case, are constants only when not called; any other bare
        // name becomes a reference for the context to resolve.
        if (equalsNoCase(name, "TRUE") || equalsNoCase(name, "FALSE")) {
            n->kind = FormulaNode::Kind::Boolean;
            n->number = equalsNoCase(name, "TRUE") ? 1 : 0;
            return n;
        }
        n->kind = FormulaNode::Kind::Reference;
        n->text = std::move(name);
        return n;
    }
    static FormulaPtr binary(char op, FormulaPtr l, FormulaPtr r) {
        auto n = std::make_shared<FormulaNode>();
        n->kind = FormulaNode::Kind::Binary;
        n->op = op;
        n->args = {std::move(l), std::move(r)};
        return n;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

// Booleans take part in arithmetic as 0 or 1, so TRUE+1 gives 2; Text and Colour values do not.
bool numeric(const FormulaValue& v) {
    return v.kind == FormulaValue::Kind::Number || v.kind == FormulaValue::Kind::Boolean;
}

}  // namespace

FormulaPtr parseFormula(std::string_view text) { return Parser(text).parseAll(); }

// Only the root node is checked: GUARD(1)+0 has a Binary root and is not guarded.
bool isGuarded(const FormulaNode& node) {
    return node.kind == FormulaNode::Kind::Call && node.text == "GUARD";
}

FormulaValue evaluateFormula(const FormulaNode& node, FormulaContext& context) {
    using K = FormulaNode::Kind;
    switch (node.kind) {
    case K::Number: return FormulaValue::ofNumber(node.number);
    case K::Text: return FormulaValue::ofText(node.text);
    case K::Boolean: return FormulaValue::ofBool(node.number != 0);
    case K::Reference:
        // TheText has meaning only as the first argument of TEXTWIDTH or TEXTHEIGHT, which inspect
        // that node rather than evaluate it.
        if (equalsNoCase(node.text, "TheText")) return FormulaValue::error("#REF! TheText outside a text function");
        return context.referencedValue(node.text);
    case K::Negate: {
        auto v = evaluateFormula(*node.args[0], context);
        // An operand's own error passes through unchanged; a non-numeric value that is not an
        // error becomes #VALUE!.
        if (!numeric(v)) return v.isError() ? v : FormulaValue::error("#VALUE!");
        return FormulaValue::ofNumber(-v.number);
    }
    case K::Binary: {
        auto l = evaluateFormula(*node.args[0], context);
        // The left operand is evaluated and checked first, so when both fail, the left error is
        // returned.
        if (l.isError()) return l;
        auto r = evaluateFormula(*node.args[1], context);
        if (r.isError()) return r;
        if (!numeric(l) || !numeric(r)) return FormulaValue::error("#VALUE!");
        switch (node.op) {
        case '+': return FormulaValue::ofNumber(l.number + r.number);
        case '-': return FormulaValue::ofNumber(l.number - r.number);
        case '*': return FormulaValue::ofNumber(l.number * r.number);
        // The parser builds Binary nodes only for + - * /, so the default case is division.
        default:
            if (r.number == 0) return FormulaValue::error("#DIV/0!");
            return FormulaValue::ofNumber(l.number / r.number);
        }
    }
    case K::Call: {
        // GUARD only marks the cell for layout; its value is that of its argument.
        if (node.text == "GUARD") return evaluateFormula(*node.args[0], context);
        auto isTheText = [](const FormulaNode& a) {
            return a.kind == K::Reference && equalsNoCase(a.text, "TheText");
        };
        if (node.text == "TEXTWIDTH") {
            if (!isTheText(*node.args[0])) return FormulaValue::error("#VALUE! TEXTWIDTH needs TheText");
            return FormulaValue::ofNumber(context.textWidth());
        }
        if (node.text == "TEXTHEIGHT") {
            if (!isTheText(*node.args[0])) return FormulaValue::error("#VALUE! TEXTHEIGHT needs TheText");
            auto w = evaluateFormula(*node.args[1], context);
            if (!numeric(w)) return w.isError() ? w : FormulaValue::error("#VALUE!");
            return FormulaValue::ofNumber(context.textHeight(w.number));
        }
        // RGB: each component is clamped to a byte, as the application does.
        std::uint32_t rgb = 0;
        for (const auto& arg : node.args) {
            auto v = evaluateFormula(*arg, context);
            if (!numeric(v)) return v.isError() ? v : FormulaValue::error("#VALUE!");
            // Components are rounded, clamped to 0..255 and shifted in from left to right:
            // RGB(255, 128.6, -3) gives 255, 129 and 0, that is 0xFF8100.
            double c = std::clamp(std::round(v.number), 0.0, 255.0);
            rgb = (rgb << 8) | static_cast<std::uint32_t>(c);
        }
        return FormulaValue::ofColour(rgb);
    }
    }
    // Every case above returns, so this is reached only for a kind outside the enumeration.
    return FormulaValue::error("#VALUE!");
}

}  // namespace qm::draw
