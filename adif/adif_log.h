// A log in ADIF, as loggers write it: its records, each field with its value and where it lies
// in the file's bytes, so that the log can be written again with fields set and every other
// byte kept. The tagged text (.adi) and the XML form (.adx) read into the same records.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brelix::adif {

enum class LogFormat { kAdi, kAdx };

// A field's texts lie in the file's text, or where they differ from it (a name in capitals, an
// ADX value with its entities read) in the reading's own store: a reading holds 100,000 QSOs
// in little more memory than their file.
struct Field {
  std::string_view name;           // in capitals: "CALL", "APP_LOTW_RXQSL" (an ADX APP element too)
  std::string_view value;          // the value's bytes (in ADX with its entities read)
  std::string_view type;           // the type indicator where one is given ("S"), else empty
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

// Refers to the text it was read from, which must outlive it.
struct LogReading {
  LogReading() = default;
  LogReading(LogReading&&) = default;
  LogReading& operator=(LogReading&&) = default;
  LogReading(const LogReading&) = delete;  // its fields may refer to its own store
  LogReading& operator=(const LogReading&) = delete;

  // A text kept in the reading's store, for a field to refer to.
  std::string_view Keep(std::string text);

  LogFormat format = LogFormat::kAdi;
  bool has_header = false;
  std::vector<Field> header_fields;
  std::vector<Record> records;  // the records with a problem too, each saying what it is
  // What is wrong outside a record (the header), or with the whole file (an ADX that is no XML
  // from its start), each with where it is.
  std::vector<std::string> problems;

 private:
  std::deque<std::string> store_;  // a deque: what it holds never moves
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
