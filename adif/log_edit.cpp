// The log written again: the changes are byte ranges of the old text, each replaced (or, empty,
// filled) with new bytes, made in the file's order; nothing else moves.
#include "adif/log_edit.h"

#include <algorithm>
#include <cctype>

namespace brelix::adif {
namespace {

struct Change {
  std::size_t begin = 0, end = 0;  // the old bytes replaced; begin == end for an insertion
  std::string text;
};

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The name of the field at text[begin] as the file spells it: what follows its '<'.
std::string_view SpelledName(std::string_view text, std::size_t begin) {
  std::size_t end = begin + 1;
  while (end < text.size() &&
         (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_')) {
    ++end;
  }
  return text.substr(begin + 1, end - begin - 1);
}

std::string FieldText(LogFormat format, std::string_view name, std::string_view value) {
  return format == LogFormat::kAdx ? AdxField(name, value) : AdiField(name, value);
}

// The blanks before the record's last field (back to the field before it), which a new field
// after it repeats: a line end where the logger puts one field a line.
std::string BlanksBeforeLast(std::string_view text, const Record& record, LogFormat format) {
  const Field& last = record.fields.back();
  const std::size_t lower =
      record.fields.size() > 1 ? record.fields[record.fields.size() - 2].end : 0;
  std::size_t from = last.begin;
  while (from > lower && IsBlank(text[from - 1])) --from;
  if (from == last.begin) return std::string(format == LogFormat::kAdi ? 1 : 0, ' ');
  return std::string(text.substr(from, last.begin - from));
}

}  // namespace

std::string AdiField(std::string_view name, std::string_view value) {
  std::string out;
  out.reserve(name.size() + value.size() + 24);
  out.push_back('<');
  out.append(name);
  out.push_back(':');
  out += std::to_string(value.size());
  out += '>';
  out += value;
  return out;
}

std::string AdxField(std::string_view name, std::string_view value) {
  std::string out;
  out.reserve(2 * name.size() + value.size() + 8);
  out.push_back('<');
  out.append(name);
  out.push_back('>');
  for (char c : value) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
  out.append("</");
  out.append(name);
  out.push_back('>');
  return out;
}

std::string EditLog(std::string_view text, const LogReading& reading,
                    const std::vector<RecordEdit>& edits, Existing existing) {
  std::vector<Change> changes;
  for (const RecordEdit& edit : edits) {
    if (edit.record >= reading.records.size()) continue;
    const Record& record = reading.records[edit.record];
    if (!record.problem.empty()) continue;
    const std::size_t at = record.fields.empty() ? record.close : record.fields.back().end;
    const std::string blanks = record.fields.empty()
                                   ? std::string(reading.format == LogFormat::kAdi ? " " : "")
                                   : BlanksBeforeLast(text, record, reading.format);
    std::string added;
    for (const FieldValue& value : edit.fields) {
      const Field* old = record.Find(value.name);
      if (old == nullptr) {
        added += blanks;
        added += FieldText(reading.format, value.name, value.value);
      } else if (existing == Existing::kReplace && old->value != value.value) {
        changes.push_back({old->begin, old->end,
                           FieldText(reading.format, SpelledName(text, old->begin), value.value)});
      }
    }
    if (!added.empty()) changes.push_back({at, at, std::move(added)});
  }
  // Stable: a replacement of the last field comes before what is added after it.
  std::stable_sort(changes.begin(), changes.end(),
                   [](const Change& a, const Change& b) { return a.begin < b.begin; });
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  std::size_t done = 0;
  for (const Change& change : changes) {
    out.append(text.substr(done, change.begin - done));
    out += change.text;
    done = change.end;
  }
  out.append(text.substr(done));
  return out;
}

}  // namespace brelix::adif
