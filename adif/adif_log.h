// A log in ADIF, as loggers write it: its records, each field with its value and where it lies
// in the file's bytes, so that the log can be written again with fields set and every other
// byte kept. The tagged text (.adi) and the XML form (.adx) read into the same records.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brelix::adif {

enum class LogFormat { kAdi, kAdx };

struct Field {
  std::string name;     // in capitals: "CALL", "APP_LOTW_RXQSL" (an ADX APP element too)
  std::string value;    // the value's bytes (in ADX with its entities read)
  std::string type;     // the type indicator where one is given ("S"), else empty
  std::string spelled;  // the name as the file spells it, kept when the field is written again
  std::size_t begin = 0, end = 0;  // the field's bytes in the file: its tag (or element) and value
};

struct Record {
  std::size_t number = 0;  // 1 for the first record of the file
  std::vector<Field> fields;
  std::size_t close = 0;  // where the record's end mark (<EOR>, </RECORD>) begins
  std::string problem;    // why the record is not whole ("record 3: ..."), empty when it is

  // The first field of that name (either case), or none.
  const Field* Find(std::string_view name) const;
  // Its value, empty when there is none or it is empty.
  std::string_view Value(std::string_view name) const;
};

struct LogReading {
  LogFormat format = LogFormat::kAdi;
  bool has_header = false;
  std::vector<Field> header_fields;
  std::vector<Record> records;  // the records with a problem too, each saying what it is
  // What is wrong outside a record (the header), or with the whole file (an ADX that is no XML
  // from its start), each with where it is.
  std::vector<std::string> problems;
};

// Reads the tagged form: "<NAME:LENGTH[:TYPE]>VALUE" in any case, LENGTH in bytes (a value may
// hold '<', and UTF-8 of several bytes a character), records ended by <EOR>, a header ended by
// <EOH> when the file does not begin with '<' (WSJT-X writes none), CR LF or LF between fields.
// A field whose value runs past the end, or a length that is no number, is the problem of its
// record, named with the record's number; the records around it are read as usual.
LogReading ReadAdi(std::string_view text);

// Reads the XML form: <ADX><HEADER>...</HEADER><RECORDS><RECORD><CALL>..</CALL>...</RECORD>
// </RECORDS></ADX>, with APP fields as APP_PROGRAMID_FIELDNAME and USERDEF fields by their
// FIELDNAME. XML that breaks off (a file cut short) leaves the records before it read and the
// record it is in with the problem.
LogReading ReadAdx(std::string_view text);

// Reads by the file's first bytes: XML ("<?xml", or "<ADX") as ADX, anything else as ADI.
LogReading ReadLog(std::string_view text);

}  // namespace brelix::adif
