#pragma once
// The verbs of keldoran-tool, one function a verb, each in its own file.
#include "tools/ToolCommand.h"

namespace tool {

Verb DecodeVerb();
Verb ReceiveVerb();
Verb DumpVerb();
Verb CheckVerb();
Verb HtmlVerb();
Verb DeleteVerb();
Verb ImportPackageVerb();
Verb SearchVerb();
Verb PrintVerb();
Verb AlbumListVerb();
Verb AlbumAddVerb();
Verb AlbumRemoveVerb();
Verb PortVerb();
Verb UddfVerb();
Verb ImportUddfVerb();
Verb ExportVerb();
Verb ImportPredecessorVerb();

}  // namespace tool
