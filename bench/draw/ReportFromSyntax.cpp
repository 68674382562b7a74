// A schema report print image made from a schema's compiler source (ADD
// SCHEMA / RECORD / SET statements with element and pointer details as "*+"
// comment lines), so that a real schema can be extracted and drawn in the
// drawing benchmark: records with their location modes, areas, elements and
// index control items; sets with their order, mode, owner and members, and
// each member's pointers and membership.
//
//   report_from_syntax SCHEMA-SOURCE.txt REPORT.text

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One data item of a record, filled from the "*+" comment lines that follow its level-and-name
// line; position and length stay 0 when the source gives none.
struct Element {
    std::string level, name, usage, picture;
    long position = 0, length = 0;
    std::vector<std::string> controls;  // "SET ASC" or "SET DSC" for each index set keyed on it
};

// The mode keeps the LOCATION MODE text as written and stays "DIRECT" when the source gives none;
// only the first WITHIN AREA outside the comment lines sets the area.
struct Record {
    std::string name, id, mode = "DIRECT", area;
    bool duplicatesNotAllowed = false;
    std::vector<Element> elements;
    std::vector<std::pair<std::string, std::string>> roles;  // set, OWNER / MEMBER / INDEX MEMBER
};

// Pointers and membership are space-joined phrases such as "NEXT 1 PRIOR 2" and "OWNER 3 MANDATORY
// AUTO SORTED", printed as they are.
struct Member {
    std::string name, pointers, membership;
    std::vector<std::pair<std::string, bool>> keys;  // element, ascending
};

// A set whose owner is SYSTEM is treated as an index set: its owner gets no role, and its members'
// keys become control items and an INDX line.
struct Set {
    std::string name, order, mode, owner, ownerPointers;
    std::vector<Member> members;
    bool index() const { return owner == "SYSTEM"; }
};

// Strips blanks, tabs and carriage returns from both ends; a line of nothing but these gives an
// empty string.
std::string trimmed(const std::string& s) {
    const auto from = s.find_first_not_of(" \t\r");
    if (from == std::string::npos) return {};
    return s.substr(from, s.find_last_not_of(" \t\r") - from + 1);
}

// Text padded with blanks (or cut) to `width` columns.
std::string column(const std::string& text, std::size_t width) {
    // substr caps the text at `width`, so the pad count below never goes negative.
    std::string s = text.substr(0, width);
    return s + std::string(width - s.size(), ' ');
}

// Unlike column, a text wider than `width` is returned whole rather than cut.
std::string right(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// What follows `prefix` on the line, or empty when the line does not start with it.
bool after(const std::string& line, const std::string& prefix, std::string& rest) {
    // Matches only at the line's start; on no match `rest` is left as it was and false comes back.
    if (line.rfind(prefix, 0) != 0) return false;
    rest = trimmed(line.substr(prefix.size()));
    return true;
}

struct Schema {
    // Release and date keep these values when the source has no SCHEMA DESCRIPTION with RELEASE or
    // no DATE CREATED line.
    std::string name, version, release = "16.0", date = "01/01/01";
    std::vector<Record> records;
    std::vector<Set> sets;
};

// Reads line by line with the last RECORD or SET statement as context, so a detail line belongs to
// the record or set named last; a bare ADD ends that context. Statement lines are checked before
// the context branches, so a new RECORD or SET line always switches context.
Schema readSource(std::istream& in) {
    Schema schema;
    enum class In { Nothing, Record, Set } in_ = In::Nothing;
    bool inKey = false;
    static const std::regex elementLine(R"(^(\d\d)\s+(\S+)$)");
    for (std::string raw; std::getline(in, raw);) {
        const bool comment = raw.rfind("*+", 0) == 0;
        const std::string line = trimmed(comment ? raw.substr(2) : raw);
        std::string rest;
        std::smatch m;
        if (line == "ADD") {
            in_ = In::Nothing;
        } else if (after(line, "SCHEMA NAME IS", rest)) {
            std::istringstream words(rest);
            std::string word;
            // Two words are skipped between the name and the version: "EMPSCHM VERSION IS 100"
            // gives the name EMPSCHM and the version 100.
            words >> schema.name >> word >> word >> schema.version;
        } else if (after(line, "DATE CREATED IS", rest)) {
            schema.date = rest;
        } else if (after(line, "SCHEMA DESCRIPTION IS", rest) && rest.find("RELEASE") != std::string::npos) {
            // Five characters after the seven letters of RELEASE, trimmed and with a closing quote
            // dropped: "RELEASE 16.0'" gives "16.0".
            schema.release = trimmed(rest.substr(rest.find("RELEASE") + 7, 5));
            if (!schema.release.empty() && schema.release.back() == '\'') schema.release.pop_back();
        } else if (after(line, "RECORD NAME IS", rest)) {
            in_ = In::Record;
            schema.records.push_back({rest, "", "DIRECT", "", false, {}, {}});
        } else if (after(line, "SET NAME IS", rest)) {
            in_ = In::Set;
            schema.sets.push_back({rest, "", "", "", "", {}});
            inKey = false;
        } else if (in_ == In::Record) {
            Record& r = schema.records.back();
            // Only the first WITHIN AREA outside the comment lines is kept; inside comments, a
            // two-digit level and a name open an element, and any other comment line fills in the
            // last element opened.
            if (after(line, "RECORD ID IS", rest)) r.id = rest;
            else if (after(line, "LOCATION MODE IS", rest)) r.mode = rest;
            else if (after(line, "DUPLICATES ARE NOT ALLOWED", rest)) r.duplicatesNotAllowed = true;
            else if (!comment && after(line, "WITHIN AREA", rest) && r.area.empty()) r.area = rest;
            else if (comment && std::regex_match(line, m, elementLine)) r.elements.push_back({m[1], m[2], "", "", 0, 0, {}});
            else if (comment && !r.elements.empty()) {
                Element& e = r.elements.back();
                if (after(line, "PICTURE IS", rest)) e.picture = rest;
                else if (after(line, "USAGE IS", rest)) e.usage = rest;
                else if (after(line, "ELEMENT LENGTH IS", rest)) e.length = std::atol(rest.c_str());
                else if (after(line, "POSITION IS", rest)) e.position = std::atol(rest.c_str());
            }
        } else if (in_ == In::Set) {
            Set& s = schema.sets.back();
            auto pointer = [](std::string& into, const std::string& word, const std::string& value) {
                into += (into.empty() ? "" : " ") + word + " " + value;
            };
            // Lines before the first MEMBER IS give the owner's pointers, and later ones the last
            // member's. The membership line copies the set's ORDER, so an ORDER IS read after it
            // leaves that part blank.
            if (after(line, "ORDER IS", rest)) s.order = rest;
            else if (after(line, "MODE IS", rest)) s.mode = rest.rfind("INDEX", 0) == 0 ? "INDEX" : rest;
            else if (after(line, "OWNER IS", rest)) s.owner = rest;
            else if (after(line, "MEMBER IS", rest)) s.members.push_back({rest, "", "", {}});
            else if (s.members.empty()) {
                if (after(line, "NEXT DBKEY POSITION IS", rest)) pointer(s.ownerPointers, "NEXT", rest);
                else if (after(line, "PRIOR DBKEY POSITION IS", rest)) pointer(s.ownerPointers, "PRIOR", rest);
            } else {
                Member& member = s.members.back();
                if (after(line, "NEXT DBKEY POSITION IS", rest)) pointer(member.pointers, "NEXT", rest);
                else if (after(line, "PRIOR DBKEY POSITION IS", rest)) pointer(member.pointers, "PRIOR", rest);
                else if (after(line, "OWNER DBKEY POSITION IS", rest)) pointer(member.membership, "OWNER", rest);
                else if (line == "MANDATORY AUTOMATIC" || line == "MANDATORY MANUAL" || line == "OPTIONAL AUTOMATIC" ||
                         line == "OPTIONAL MANUAL") {
                    const std::string auto_ = line.find("AUTOMATIC") != std::string::npos ? "AUTO" : "MANUAL";
                    // "OPTIONAL MANUAL" under an order SORTED gives "OPTIONAL MANUAL SORTED",
                    // after any OWNER pointer already there.
                    member.membership += (member.membership.empty() ? "" : " ") + line.substr(0, line.find(' ')) + " " + auto_ + " " + s.order;
                } else if (line.rfind("KEY IS", 0) == 0) {
                    // Key mode lasts until a line with ")" or the next SET statement; each line in
                    // it whose second word starts with ASC or DESC adds one key, and a line led by
                    // a lone "(" adds none.
                    inKey = true;
                } else if (inKey) {
                    std::istringstream words(line);
                    std::string element, direction;
                    if (words >> element >> direction && element != "(" && (direction.rfind("ASC", 0) == 0 || direction.rfind("DESC", 0) == 0))
                        member.keys.emplace_back(element, direction.rfind("ASC", 0) == 0);
                    if (line.find(')') != std::string::npos) inKey = false;
                }
            }
        }
    }
    return schema;
}

// The roles of each record in the sets, and the index control items on its elements.
void linkRecords(Schema& schema) {
    // Pointers into schema.records stay valid only while that vector is not resized; if two
    // records share a name, the later one wins.
    std::map<std::string, Record*> byName;
    for (Record& r : schema.records) byName[r.name] = &r;
    for (const Set& s : schema.sets) {
        // Members naming no known record are skipped, and so are their keys.
        if (!s.index())
            if (auto owner = byName.find(s.owner); owner != byName.end()) owner->second->roles.emplace_back(s.name, "OWNER");
        for (const Member& m : s.members) {
            auto member = byName.find(m.name);
            if (member == byName.end()) continue;
            member->second->roles.emplace_back(s.name, s.index() ? "INDEX MEMBER" : "MEMBER");
            if (!s.index()) continue;
            for (const auto& [key, ascending] : m.keys)
                for (Element& e : member->second->elements)
                    // A synonym record's elements go without the record id its keys carry.
                    if (e.name == key || e.name + "-" + member->second->id == key) e.controls.push_back(column(s.name, 21) + (ascending ? "ASC" : "DSC"));
        }
    }
}

// A CALC mode such as "CALC USING ( EMP-ID ) ..." prints EMP-ID, and a VIA mode prints its set
// name; any other mode text, a malformed CALC included, prints as DIRECT.
std::string locationMode(const Record& r) {
    // The report shows the first element of a CALC key.
    static const std::regex calc(R"(CALC USING \(\s*(\S+)[^)]*\).*)"), via(R"(VIA\s+(\S+)\s+SET.*)");
    std::smatch m;
    if (std::regex_match(r.mode, m, calc))
        return "CALC USING  " + column(m[1], 42) + (r.duplicatesNotAllowed ? "DUPLICATES NOT ALLOWED" : "DUPLICATES ALLOWED");
    if (std::regex_match(r.mode, m, via)) return "VIA SET     " + column(m[1], 19) + "DISPLACEMENT 0 PAGES";
    return "DIRECT";
}

void writeReport(const Schema& schema, std::ostream& out) {
    // The leading "1" and the "0" that opens later lines serve as the print image's
    // carriage-control column; the page number follows "PAGE" as 1 for records and 2 for sets.
    const std::string banner = "1IDMSRPTS RELEASE " + column(schema.release, 10) + "QUILL BENCH INSTALLATION" +
                               std::string(21, ' ') + column(schema.date, 11) + "PAGE     ";
    const std::string schemaLine = " SCHEMA=" + column(schema.name + " VERSION=" + schema.version, 35);
    out << banner << "1\n" << schemaLine << "SCHEMA REPORT\n" << std::string(7, '\n') << "0RECORD DESCRIPTIONS\n\n";
    for (const Record& r : schema.records) {
        long length = 0;
        // The record length is the furthest end column among its elements, position plus length
        // minus one, so an element at 1 of length 8 ends at 8; with no elements it is 0.
        for (const Element& e : r.elements) length = std::max(length, e.position + e.length - 1);
        out << " RECORD NAME........ " << column(r.name, 19) << "RECORD ID.......... " << column(r.id, 19) << "RLGTH="
            << right(std::to_string(length), 10) << "\n";
        out << " RECORD LENGTH...... " << column("FIXED", 19) << "LOCATION MODE...... " << locationMode(r) << "\n";
        out << " WITHIN............. " << r.area << "\n";
        for (const auto& [set, role] : r.roles) out << std::string(21, ' ') << column(set, 17) << role << "\n";
        out << "\n0DATA ITEM                            USAGE" << std::string(43, ' ') << "PICTURE" << std::string(18, ' ')
            << "START          END\n";
        for (const Element& e : r.elements) {
            // Level-88 items are left out of the table; any control items on them go unprinted
            // too.
            if (e.level == "88") continue;
            out << " " << column(e.level, 3) << column(e.name, 34) << column(e.usage, 48) << column(e.picture, 19)
                << right(std::to_string(e.position), 11) << right(std::to_string(e.position + e.length - 1), 15) << "\n";
            for (const std::string& control : e.controls)
                out << std::string(24, ' ') << "SET CONTROL ITEM FOR --------      " << control << "\n";
        }
        out << "\n";
    }
    out << banner << "2\n" << schemaLine << "SET DESCRIPTIONS\n\n SET...... CALC\n";
    // Every record whose location mode starts with CALC is listed under one CALC set before the
    // named sets.
    for (const Record& r : schema.records)
        if (r.mode.rfind("CALC", 0) == 0) out << " MEMBER... " << r.name << "\n";
    for (const Set& s : schema.sets) {
        out << "\n SET...... " << column(s.name, 18) << "ORDER..... " << column(s.order, 9) << "MODE...... " << s.mode << "\n";
        out << " OWNER.... " << column(s.owner, 22) << s.ownerPointers << "\n";
        for (const Member& m : s.members) {
            if (s.index()) {
                std::string keys;
                // Index keys print direction first, "ASC EMP-ID DSC DEPT-ID", while their control
                // items print the set name padded to 21 columns and then the direction.
                for (const auto& [key, ascending] : m.keys) keys += (keys.empty() ? "" : " ") + std::string(ascending ? "ASC " : "DSC ") + key;
                out << " MEMBER... " << column(m.name, 22) << column("INDX", 18) << keys << "\n";
            } else {
                out << " MEMBER... " << column(m.name, 22) << column(m.pointers, 18) << m.membership << "\n";
            }
        }
    }
    out << "\n0END OF SCHEMA REPORT\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: report_from_syntax SCHEMA-SOURCE.txt REPORT.text\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << argv[1] << " cannot be read\n";
        return 1;
    }
    Schema schema = readSource(in);
    // A source without a SCHEMA NAME IS line is refused before anything is written.
    if (schema.name.empty()) {
        std::cerr << argv[1] << " holds no ADD SCHEMA statement\n";
        return 1;
    }
    linkRecords(schema);
    std::ofstream out(argv[2]);
    writeReport(schema, out);
    // The stream's state covers both a failed open and a failed write, so one check after the
    // report catches either.
    if (!out) {
        std::cerr << argv[2] << " cannot be written\n";
        return 1;
    }
    // The member count sums every set's members, index sets included, whether or not they name a
    // known record.
    std::size_t members = 0;
    for (const Set& s : schema.sets) members += s.members.size();
    std::printf("schema %s: %zu records, %zu sets with %zu members\n", schema.name.c_str(), schema.records.size(),
                schema.sets.size(), members);
    return 0;
}
