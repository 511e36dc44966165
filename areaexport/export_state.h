// The working state of the export: where the mailbox and the failure
// lines go, the area being exported, and the message being exported.
#pragma once

#include <string>

#include "areaexport/header_block.h"
#include "base/area_directory.h"
#include "base/session.h"
#include "base/stored_message.h"

namespace areaexport {

// Standard output takes the mailbox and nothing else; standard error
// the lines about failures.
struct ExportStreams {
  mb::DeviceSink& mbox;
  mb::DeviceSink& errors;
};

struct ExportState {
  ExportState(mb::Session& s, ExportStreams st, std::string_view a)
      : session(s), streams(st), argument(a) {}

  mb::Session& session;
  ExportStreams streams;
  std::string argument;  // the area as the user named it
  mb::AreaRecord area;
  std::string dirPrefix;
  mb::StoredMessage stored;  // the message being exported, as stored
  std::string pieces;        // what its Message-ID is the digest of
  std::string id;            // its Message-ID
  HeaderRoom header;         // what its header block reuses
  std::string message;       // the message as the mailbox gets it
};

}  // namespace areaexport
