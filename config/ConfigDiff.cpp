/*
 * Compares two configurations through their reports rather than their bytes. DescribeConfiguration
 * lists each side's fields, and fields are matched by page plus name. A changed field gives one
 * Difference, or one per changed piece when both sides split it into the same named pieces. A
 * field that only one side has is marked onlyBefore or onlyAfter, and its position follows the
 * after side's order. Raw block bytes are compared only when the reports show nothing and the
 * family is the same. DifferenceText turns one Difference into a line of text.
 */
#include "config/ConfigDiff.h"

#include "base/ImageBlocks.h"
#include "base/Numbers.h"
#include "config/ConfigReport.h"

#include <algorithm>
#include <map>
#include <span>

namespace kev {

namespace {

const char* const Missing = "нет";

// Piece-by-piece comparison only makes sense when both sides have the same non-empty list of piece
// names in the same order.
bool SamePieces(const ReportField& a, const ReportField& b) {
    return a.pieces.size() == b.pieces.size() && !a.pieces.empty() &&
           std::equal(a.pieces.begin(), a.pieces.end(), b.pieces.begin(),
                      [](const ReportPiece& x, const ReportPiece& y) { return x.name == y.name; });
}

void CompareField(const ReportField& a, const ReportField& b, std::vector<Difference>& out) {
    if (a.value == b.value && a.pieces == b.pieces)
        return;
    // Fields whose piece lists differ in count or names, or have no pieces, are reported as a
    // whole.
    if (!SamePieces(a, b)) {
        out.push_back({b.page, b.name, "", a.value, b.value});
        return;
    }
    for (std::size_t i = 0; i < a.pieces.size(); ++i)
        if (a.pieces[i].value != b.pieces[i].value)
            out.push_back({b.page, b.name, b.pieces[i].name, a.pieces[i].value, b.pieces[i].value});
}

// The last resort: a block whose bytes differ although no field says so.
void CompareBlocks(const ConfigImage& before, const ConfigImage& after,
                   std::vector<Difference>& out) {
    for (int k = 0; k < BlockCount; ++k) {
        const auto a = std::span(before).subspan(BlockTable[k].offset, BlockTable[k].length);
        const auto b = std::span(after).subspan(BlockTable[k].offset, BlockTable[k].length);
        if (!std::equal(a.begin(), a.end(), b.begin()))
            out.push_back({"Блок " + std::to_string(k), "байты", "", HexBytes(a), HexBytes(b)});
    }
}

// Numbers, lists of them and the dash of none go bare; words in quotes.
std::string Quoted(const std::string& value, bool missing) {
    // Em dashes are removed before the check, so "—" alone or "1—3" counts as a number. "1,3"
    // stays bare, and "5 с" is quoted because of the space and letter.
    std::string rest = value;
    for (std::size_t dash; (dash = rest.find("—")) != std::string::npos;)
        rest.erase(dash, std::string("—").size());
    const bool bare = !value.empty() && rest.find_first_not_of("0123456789,") == std::string::npos;
    // The missing side's "нет" is passed with missing set, so it is never quoted.
    return bare || missing ? value : "«" + value + "»";
}

} // namespace

std::vector<Difference> CompareConfigurations(const ConfigImage& before, std::int32_t familyBefore,
                                              const ConfigImage& after, std::int32_t familyAfter) {
    const std::vector<ReportField> a = DescribeConfiguration(before, familyBefore);
    const std::vector<ReportField> b = DescribeConfiguration(after, familyAfter);
    // The newline joins page and name into one key that can't collide across pages.
    const auto key = [](const ReportField& f) { return f.page + '\n' + f.name; };
    std::map<std::string, std::size_t> inBefore;
    // If one report repeats a key, the last index wins.
    for (std::size_t i = 0; i < a.size(); ++i)
        inBefore[key(a[i])] = i;
    std::map<std::string, bool> inAfter;
    for (const ReportField& f : b)
        inAfter[key(f)] = true;

    std::vector<Difference> out;
    // In the order of the side written: a field only the other side has comes
    // where it stood there, before the next field both share.
    std::size_t nextOfBefore = 0;
    // Emits, in before-order, every before-only field from nextOfBefore up to but not including
    // upTo, then advances past them.
    const auto flushBefore = [&](std::size_t upTo) {
        for (; nextOfBefore < upTo; ++nextOfBefore) {
            const ReportField& f = a[nextOfBefore];
            if (!inAfter.count(key(f)))
                out.push_back({f.page, f.name, "", f.value, Missing, false, true});
        }
    };
    for (const ReportField& f : b) {
        const auto found = inBefore.find(key(f));
        if (found == inBefore.end()) {
            out.push_back({f.page, f.name, "", Missing, f.value, true, false});
            continue;
        }
        // Example: before A,X,B and after A,B. At B, flushBefore(2) emits X as before-only, then B
        // is compared, so X appears between A and B.
        flushBefore(found->second);
        CompareField(a[found->second], f, out);
    }
    // Before-only fields after the last shared one come at the end.
    flushBefore(a.size());
    // Only when the reports found nothing and the families match are raw block bytes compared.
    if (out.empty() && familyBefore == familyAfter)
        CompareBlocks(before, after, out);
    return out;
}

std::string DifferenceText(const Difference& d) {
    // Example: "Выходы — Выход 3: тип «A» → «B»". A piece name, when present, goes before the
    // values.
    return d.page + " — " + d.field + ": " + (d.piece.empty() ? "" : d.piece + " ") +
           Quoted(d.before, d.onlyAfter) + " → " + Quoted(d.after, d.onlyBefore);
}

} // namespace kev
