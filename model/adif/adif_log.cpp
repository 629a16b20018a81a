// What both forms share: the fields of a record by name, the form of a file.
#include "model/adif/adif_log.h"

namespace brelix::adif {
namespace {

// Folds ASCII letters only, independent of the locale; all other bytes must match exactly.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const char x = a[i] >= 'a' && a[i] <= 'z' ? static_cast<char>(a[i] - 'a' + 'A') : a[i];
    const char y = b[i] >= 'a' && b[i] <= 'z' ? static_cast<char>(b[i] - 'a' + 'A') : b[i];
    if (x != y) return false;
  }
  return true;
}

}  // namespace

// The first match wins when a name occurs twice. The pointer leads into `fields`, so adding to or
// moving that list can invalidate it.
const Field* Record::Find(std::string_view name) const {
  for (const Field& field : fields) {
    if (SameName(field.name, name)) return &field;
  }
  return nullptr;
}

// An absent field and an empty one both give an empty view; Find tells them apart.
std::string_view Record::Value(std::string_view name) const {
  const Field* field = Find(name);
  return field ? std::string_view(field->value) : std::string_view();
}

// The view refers to the string held in store_ and is good only while that string stays in place.
std::string_view LogReading::Keep(std::string text) {
  return store_.emplace_back(std::move(text));
}

LogReading ReadLog(std::string_view text) {
  std::string_view start = text;
  if (start.starts_with("\xEF\xBB\xBF")) start.remove_prefix(3);  // a byte-order mark
  while (!start.empty() && (start.front() == ' ' || start.front() == '\t' ||
                            start.front() == '\r' || start.front() == '\n')) {
    start.remove_prefix(1);
  }
  if (start.starts_with("<?xml") || start.starts_with("<ADX") || start.starts_with("<adx")) {
    // The untrimmed text is passed on, so that byte offsets count from the start of the file.
    return ReadAdx(text);
  }
  return ReadAdi(text);
}

}  // namespace brelix::adif
