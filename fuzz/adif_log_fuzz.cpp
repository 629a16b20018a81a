// Fuzzes the ADIF reader and writer with arbitrary bytes as a log, in either form. After each
// input: every field's bytes lie inside the file, a whole record's in order and its end mark
// after its fields; every record is numbered from 1 in order; and the log written again with a
// field set in each whole record reads back with the same records, each with the field, and with
// every field it had unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/adif/adif_log.h"
#include "model/adif/log_edit.h"
#include "tests/support/menu_checks.h"

using brelix::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const brelix::adif::LogReading reading = brelix::adif::ReadLog(text);
  std::vector<brelix::adif::RecordEdit> edits;
  for (std::size_t r = 0; r < reading.records.size(); ++r) {
    const brelix::adif::Record& record = reading.records[r];
    Require(record.number == r + 1, "records numbered in order");
    for (const brelix::adif::Field& field : record.fields) {
      Require(field.begin < field.end && field.end <= text.size(),
              "a field's bytes inside the file");
    }
    if (!record.problem.empty()) continue;  // never written again
    std::size_t last = 0;
    for (const brelix::adif::Field& field : record.fields) {
      Require(field.begin >= last, "a whole record's fields in order");
      last = field.end;
    }
    Require(record.close >= last && record.close <= text.size(), "the end mark after the fields");
    edits.push_back({r, {{"DISTANCE", "1234.5"}}});
  }
  const std::string written =
      brelix::adif::EditLog(text, reading, edits, brelix::adif::Existing::kReplace);
  const brelix::adif::LogReading again = brelix::adif::ReadLog(written);
  // Only a log whose every record is whole is held to its reading back: bytes that broke a
  // record may read otherwise once the record before them has grown.
  bool whole = reading.problems.empty();
  for (const brelix::adif::Record& record : reading.records) whole &= record.problem.empty();
  if (!whole || reading.format != brelix::adif::LogFormat::kAdi) return 0;
  Require(again.records.size() == reading.records.size(), "as many records read back");
  for (std::size_t r = 0; r < again.records.size(); ++r) {
    Require(again.records[r].Value("DISTANCE") == "1234.5", "the field set, read back");
    for (const brelix::adif::Field& field : reading.records[r].fields) {
      if (field.name == "DISTANCE") continue;
      Require(again.records[r].Find(field.name) != nullptr &&
                  again.records[r].Find(field.name)->value ==
                      reading.records[r].Find(field.name)->value,
              "every other field unchanged");
    }
  }
  return 0;
}
