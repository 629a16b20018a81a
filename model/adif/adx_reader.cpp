// The XML form of ADIF, read by expat: the elements of <HEADER> and of each <RECORD> are the
// fields, and expat's byte offsets give where each lies in the file.
#include <expat.h>

#include <climits>
#include <string>
#include <vector>

#include "model/adif/adif_log.h"

namespace brelix::adif {
namespace {

std::string Capitals(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// Expat passes names and values alternately, ended by a null. Only the file's spelling is folded,
// so `name` must be given in capitals; a missing attribute gives an empty string.
std::string Attribute(const XML_Char** attributes, std::string_view name) {
  for (const XML_Char** a = attributes; a[0] != nullptr; a += 2) {
    if (Capitals(a[0]) == name) return a[1];
  }
  return {};
}

// Expat calls OnStart, Characters and OnEnd in file order while Read runs. OnStart opens a field,
// Characters gathers its text, and OnEnd stores the value or closes the record. An object serves
// for one Read, which moves the result out.
class AdxReader {
 public:
  explicit AdxReader(std::string_view text) : text_(text) { reading_.format = LogFormat::kAdx; }

  LogReading Read() {
    XML_Parser parser = XML_ParserCreate("UTF-8");
    if (parser == nullptr) {
      reading_.problems.push_back("no memory for the XML reader");
      return std::move(reading_);
    }
    parser_ = parser;
    XML_SetUserData(parser, this);
    XML_SetElementHandler(parser, &AdxReader::Start, &AdxReader::End);
    XML_SetCharacterDataHandler(parser, &AdxReader::Characters);
    // XML_Parse takes its length as an int, so a longer text is reported without being parsed.
    const bool too_long = text_.size() > static_cast<std::size_t>(INT_MAX);
    const XML_Status status =
        too_long ? XML_STATUS_ERROR
                 : XML_Parse(parser, text_.data(), static_cast<int>(text_.size()), XML_TRUE);
    if (status != XML_STATUS_OK) {
      const std::string where = "line " + std::to_string(XML_GetCurrentLineNumber(parser)) + ": ";
      const std::string why = too_long ? "too long" : XML_ErrorString(XML_GetErrorCode(parser));
      // A failure inside a record keeps that record, with the fields read so far and a problem;
      // records finished earlier stay as they are. After two stored records the message begins
      // "record 3".
      if (in_record_) {
        current_.problem = "record " + std::to_string(reading_.records.size() + 1) +
                           ": cut short or not XML, " + where + why;
        current_.number = reading_.records.size() + 1;
        current_.close = text_.size();
        reading_.records.push_back(std::move(current_));
      } else {
        reading_.problems.push_back(where + why);
      }
    }
    XML_ParserFree(parser);
    return std::move(reading_);
  }

 private:
  static void Start(void* self, const XML_Char* name, const XML_Char** attributes) {
    static_cast<AdxReader*>(self)->OnStart(name, attributes);
  }
  static void End(void* self, const XML_Char* name) { static_cast<AdxReader*>(self)->OnEnd(name); }
  static void Characters(void* self, const XML_Char* text, int length) {
    AdxReader& reader = *static_cast<AdxReader*>(self);
    // Expat may deliver one text in several pieces, hence the append. The depth test leaves out
    // text of elements nested inside the field.
    if (reader.field_ && reader.stack_.size() == reader.field_depth_) {
      reader.value_.append(text, static_cast<std::size_t>(length));
    }
  }

  std::size_t Here() const { return static_cast<std::size_t>(XML_GetCurrentByteIndex(parser_)); }
  // One past the last byte of the markup expat is reporting.
  std::size_t HereEnd() const {
    return Here() + static_cast<std::size_t>(XML_GetCurrentByteCount(parser_));
  }

  void OnStart(const XML_Char* name, const XML_Char** attributes) {
    const std::string element = Capitals(name);
    // Pushed before any early return, because OnEnd pops once for every element.
    stack_.push_back(element);
    const std::size_t depth = stack_.size();
    // The root is stack_[0] and its name is not checked; a record is the third level down.
    const bool under_records = depth == 3 && stack_[1] == "RECORDS" && element == "RECORD";
    if (under_records) {
      in_record_ = true;
      current_ = Record{};
      return;
    }
    const bool in_header = depth == 3 && stack_[1] == "HEADER";
    const bool in_record = depth == 4 && in_record_;
    if (!in_header && !in_record) return;
    std::vector<Field>& fields = in_header ? reading_.header_fields : current_.fields;
    Field field;
    if (element == "APP") {
      // PROGRAMID "abc" with FIELDNAME "Rig" becomes APP_ABC_RIG.
      field.name = reading_.Keep("APP_" + Capitals(Attribute(attributes, "PROGRAMID")) + "_" +
                                 Capitals(Attribute(attributes, "FIELDNAME")));
      field.type = reading_.Keep(Attribute(attributes, "TYPE"));
    } else if (element == "USERDEF" && in_record) {
      field.name = reading_.Keep(Capitals(Attribute(attributes, "FIELDNAME")));
    } else {
      field.name = reading_.Keep(element);
    }
    value_.clear();
    field.begin = Here();
    // Provisionally the end of the start tag; OnEnd moves it past the closing tag.
    field.end = HereEnd();
    const std::string_view spelled(name);
    const bool in_file = field.begin < text_.size() && text_[field.begin] == '<' &&
                         text_.substr(field.begin + 1, spelled.size()) == spelled;
    if (!in_file && in_record && current_.problem.empty()) {
      // An element that an entity of the DTD brings in has no tag of its own in the file
      // (expat gives the entity's reference), where it could be written again.
      current_.problem = "record " + std::to_string(reading_.records.size() + 1) + ": field " +
                         std::string(field.name) + " made by an entity, not written in the file";
    }
    fields.push_back(std::move(field));
    // Taken after the push, which may move the vector's elements. It stays valid until OnEnd
    // because nested elements add no fields, so the list cannot grow while one is open.
    field_ = &fields.back();
    field_depth_ = depth;
    if (in_header) reading_.has_header = true;
  }

  void OnEnd(const XML_Char*) {
    // The closing element is still on the stack here, so this depth equals the one OnStart saw for
    // it.
    const std::size_t depth = stack_.size();
    if (field_ && depth == field_depth_) {
      // An empty element (<CALL/>) ends where it began.
      if (HereEnd() > field_->end) field_->end = HereEnd();
      field_->value = reading_.Keep(value_);
      field_ = nullptr;
    } else if (in_record_ && depth == 3) {
      // The offset where the closing tag begins, just after the record's content.
      current_.close = Here();
      current_.number = reading_.records.size() + 1;
      in_record_ = false;
      // A record without fields or a problem is dropped and uses up no number.
      if (!current_.fields.empty() || !current_.problem.empty()) {
        reading_.records.push_back(std::move(current_));
      }
      current_ = Record{};
    }
    stack_.pop_back();
  }

  std::string_view text_;
  XML_Parser parser_ = nullptr;
  LogReading reading_;
  Record current_;
  bool in_record_ = false;
  // Names of the open elements in capitals, outermost first.
  std::vector<std::string> stack_;
  Field* field_ = nullptr;  // the field whose text is being read
  std::string value_;       // its text so far
  // 3 for a header field, 4 for a record's; meaningful only while field_ is set.
  std::size_t field_depth_ = 0;
};

}  // namespace

LogReading ReadAdx(std::string_view text) {
  return AdxReader(text).Read();
}

}  // namespace brelix::adif
