// A log written again with fields set: each record's new or replaced fields where they belong,
// every other byte of the file as it was (the header, unknown and application fields, comments,
// the order and the line ends).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/adif/adif_log.h"

namespace brelix::adif {

struct FieldValue {
  std::string name;   // in capitals
  std::string value;  // the bytes, UTF-8
};

// What to set in one record of the reading (by its index in LogReading::records).
struct RecordEdit {
  std::size_t record = 0;
  std::vector<FieldValue> fields;
};

// A field already in the record is replaced only with `replace`; otherwise it stays as it is.
enum class Existing { kKeep, kReplace };

// The text with the edits made. New fields follow the record's last field with the blanks that
// come before it there; a replaced field keeps its place and its name's spelling. `edits` name
// records of `reading`, which was read from `text`; a record with a problem is left as it is.
std::string EditLog(std::string_view text, const LogReading& reading,
                    const std::vector<RecordEdit>& edits, Existing existing);

// One field in the tagged form: "<DISTANCE:4>1234", the length in bytes.
std::string AdiField(std::string_view name, std::string_view value);
// One field in the XML form: "<COUNTRY>Bosnia &amp; Herzegovina</COUNTRY>".
std::string AdxField(std::string_view name, std::string_view value);

}  // namespace brelix::adif
