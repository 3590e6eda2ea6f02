/*
 * Explains where a ledger departs from an unbroken hash chain, as a list of findings sorted by
 * line. The ChainReader constructor indexes the entries by hash and reports unreadable lines; Read
 * cuts the entries into segments and examines each one. Within a segment copies are dropped,
 * swapped neighbours put back, lines outside the longest rising run of numbers named as moved, and
 * the rest checked for gaps and wrong links. This order matters: each step works on what the one
 * before has tidied, so a swap is not reported again as a move.
 */
#include "orbchain-verify/Chain.h"

#include <algorithm>
#include <map>
#include <set>

namespace verify {
namespace {

std::string Missing(std::size_t first, std::size_t count) {
  if (count == 1) return "line " + std::to_string(first) + " missing";
  return "lines " + std::to_string(first) + "-" + std::to_string(first + count - 1) + " missing";
}

// Positions (into `numbers`) of a longest strictly increasing run, in order: the lines still in place.
std::vector<std::size_t> LongestIncreasing(const std::vector<std::uint64_t>& numbers) {
  // tails[n] is the position of the smallest number that ends a rising run of n + 1, and before[i]
  // the position ahead of i in its run. For 1 2 5 3 4, the 3 takes the place of the 5 in tails and
  // the 4 is added after it, so the run is positions 0 1 3 4 and the 5 is left out.
  std::vector<std::size_t> tails, before(numbers.size(), static_cast<std::size_t>(-1));
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    // Finds the first tail that is not smaller, so an equal number replaces it and does not
    // lengthen the run; that keeps the run strictly increasing.
    auto at = std::lower_bound(tails.begin(), tails.end(), numbers[i],
                               [&](std::size_t k, std::uint64_t value) { return numbers[k] < value; });
    if (at != tails.begin()) before[i] = *(at - 1);
    if (at == tails.end())
      tails.push_back(i);
    else
      *at = i;
  }
  std::vector<std::size_t> run;
  // The largest size_t means "nothing before" and ends the walk back. For empty input it is also
  // the start, which gives an empty run.
  for (std::size_t k = tails.empty() ? static_cast<std::size_t>(-1) : tails.back(); k != static_cast<std::size_t>(-1);
       k = before[k])
    run.push_back(k);
  std::reverse(run.begin(), run.end());
  return run;
}

class ChainReader {
 public:
  // Keeps a reference to the entries, so the contents must outlive the reader. Read adds to
  // breaks_, so a second call on the same reader would repeat its findings.
  explicit ChainReader(const eng::LedgerContents& contents) : entries_(contents.entries) {
    for (std::size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].link) byHash_.emplace(entries_[i].link->hash, i);
    for (const eng::LedgerProblem& problem : contents.problems) {
      unreadable_.insert(problem.line);
      Add(problem.line, true, "line " + std::to_string(problem.line) + ": not a ledger line (" + Fault(problem) + ")");
    }
  }

  std::vector<ChainBreak> Read() {
    for (const std::vector<std::size_t>& segment : Segments()) ReadSegment(segment);
    // Segments reports its findings for the whole file before ReadSegment adds any, so they are
    // not yet in line order. The stable sort keeps findings on one line in the order they were
    // made.
    std::stable_sort(breaks_.begin(), breaks_.end(),
                     [](const ChainBreak& a, const ChainBreak& b) { return a.line < b.line; });
    return breaks_;
  }

 private:
  // Valid only for an entry that has a link; the segments hold no others.
  const eng::LedgerLink& Link(std::size_t i) const { return *entries_[i].link; }
  std::size_t Line(std::size_t i) const { return entries_[i].line; }
  bool Starts(std::size_t i) const { return Link(i).number == 1 && Link(i).previous.empty(); }

  // Runs of chained entries in file order. A line of an older program ends one; so does a chain's first
  // line, unless the line written after it stands above it (then it was moved, not written anew).
  std::vector<std::vector<std::size_t>> Segments() {
    std::vector<std::vector<std::size_t>> segments(1);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      std::vector<std::size_t>& current = segments.back();
      if (!entries_[i].link) {
        if (!current.empty()) segments.emplace_back();
        continue;
      }
      // An edited line still joins its segment, where its number and hash help to place it and its
      // neighbours.
      if (!Link(i).intact) Add(Line(i), true, "line " + std::to_string(Line(i)) + ": edited");
      // If a chain's first two lines are swapped, the second is already in the segment and names
      // the first one's hash. The first then stays in this segment, where ReadSegment can name the
      // swap; a new segment would hide it.
      bool successorAbove =
          std::any_of(current.begin(), current.end(), [&](std::size_t k) { return Link(k).previous == Link(i).hash; });
      if (Starts(i) && !current.empty() && !successorAbove) {
        // The writer starts a chain again only after a line that is not chained.
        if (!unreadable_.contains(Line(i) - 1))
          Add(Line(i), true,
              "line " + std::to_string(Line(i)) + ": a new chain starts here; the lines after line " +
                  std::to_string(Line(current.back())) + " may be cut");
        segments.emplace_back();
      }
      segments.back().push_back(i);
    }
    return segments;
  }

  void ReadSegment(std::vector<std::size_t> order) {
    // A line copied, as a score reported twice would be: the copy is named and left out of the order.
    std::map<std::string, std::size_t> seen;
    std::erase_if(order, [&](std::size_t i) {
      auto [first, fresh] = seen.emplace(Link(i).hash, i);
      if (!fresh)
        Add(Line(i), true,
            "line " + std::to_string(Line(i)) + ": a copy of line " + std::to_string(Line(first->second)));
      return !fresh;
    });
    // Two neighbours in each other's place.
    for (std::size_t k = 0; k + 1 < order.size(); ++k) {
      std::size_t a = order[k], b = order[k + 1];
      // Number and hash must both agree: 5 directly above 4 is a swap only if 5 names 4's hash as
      // its previous.
      if (Link(a).number == Link(b).number + 1 && Link(a).previous == Link(b).hash) {
        std::string what = "lines " + std::to_string(Line(a)) + " and " + std::to_string(Line(b)) + " swapped";
        Add(Line(a), true, what);
        Add(Line(b), true, what);
        std::swap(order[k], order[k + 1]);
        ++k;
      }
    }
    std::vector<std::uint64_t> numbers;
    numbers.reserve(order.size());
    for (std::size_t i : order) numbers.push_back(Link(i).number);
    std::vector<std::size_t> inPlace = LongestIncreasing(numbers);
    std::set<std::uint64_t> moved;
    // inPlace holds rising positions into order, so one pass with a second index separates the
    // lines in place from the moved ones.
    for (std::size_t k = 0, next = 0; k < order.size(); ++k) {
      if (next < inPlace.size() && inPlace[next] == k) {
        ++next;
        continue;
      }
      // Remembered so that the gap count below does not call a moved line missing.
      moved.insert(Link(order[k]).number);
      auto named = byHash_.find(Link(order[k]).previous);
      std::string after = named == byHash_.end() ? "first in its chain"
                                                 : "after what is now line " + std::to_string(Line(named->second));
      Add(Line(order[k]), true, "line " + std::to_string(Line(order[k])) + ": out of place; it was written " + after);
    }
    const std::size_t none = static_cast<std::size_t>(-1);
    std::size_t above = none;
    for (std::size_t k : inPlace) {
      std::size_t i = order[k];
      std::uint64_t expected = above == none ? 1 : Link(above).number + 1;
      std::size_t gone = 0;
      // Counts the numbers skipped since the line above, less those that turned up elsewhere. From
      // 3 to 6 the numbers 4 and 5 are skipped; if 5 was moved, one line is missing.
      for (std::uint64_t n = expected; n < Link(i).number; ++n) gone += moved.contains(n) ? 0 : 1;
      std::string line = std::to_string(Line(i));
      if (gone > 0) {
        // Names file lines, counted from where the next surviving line now stands, not chain
        // numbers. That line is not itself at fault, hence false.
        Add(Line(i), false, Missing(Line(i), gone));
      } else if (Link(i).number == expected && above != none && Link(i).previous != Link(above).hash &&
                 byHash_.find(Link(i).previous) == byHash_.end()) {
        // The number follows on, but no line in the ledger has the hash this one names. If another
        // line has it, nothing is reported here.
        Add(Line(i), true,
            "line " + line + ": not chained to line " + std::to_string(Line(above)) +
                " above it, which was rewritten or replaced");
      } else if (above == none && expected == Link(i).number && !Link(i).previous.empty()) {
        // The first line in place has number 1 and yet names a line before it, which the start of
        // a chain does not do.
        Add(Line(i), true, "line " + line + ": chained to a line that is not in the ledger");
      }
      above = i;
    }
  }

  static std::string Fault(const eng::LedgerProblem& problem) {
    // Keeps what follows the last ": ", so "a: b: bad" becomes "bad"; without one the message
    // stays whole.
    std::size_t colon = problem.message.rfind(": ");
    return colon == std::string::npos ? problem.message : problem.message.substr(colon + 2);
  }

  void Add(std::size_t line, bool ownsLine, std::string what) { breaks_.push_back({line, ownsLine, std::move(what)}); }

  const std::vector<eng::LedgerEntry>& entries_;
  std::multimap<std::string, std::size_t> byHash_;
  std::set<std::size_t> unreadable_;
  std::vector<ChainBreak> breaks_;
};

}  // namespace

std::vector<ChainBreak> CheckChain(const eng::LedgerContents& contents) { return ChainReader(contents).Read(); }

}  // namespace verify
