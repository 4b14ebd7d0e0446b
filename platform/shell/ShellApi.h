// Files dropped on a window: a window that accepts files (DragAcceptFiles) is sent WM_DROPFILES
// when the user drops files from a file manager on it, or on a window inside it that does not
// accept files itself. The message's WParam is an HDROP, from which the handler reads the names
// of the files and the point of the drop, and which it then releases with DragFinish:
//
//   case WM_DROPFILES: {
//     const HDROP Drop = reinterpret_cast<HDROP>(Message.WParam);
//     const UINT Size = DragQueryFile(Drop, 0, nullptr, 0);
//     AnsiString Name(Size, '\0');
//     DragQueryFile(Drop, 0, Name.data(), Size + 1);
//     DragFinish(Drop);
//     ...
//   }
//
// Only files of this machine are dropped (file: addresses without a host or of this host); a
// name is the file's path with its bytes as they are, whatever the encoding. Drops of anything
// else, and drops where no window accepts files, are refused: the pointer shows that nothing can
// be dropped there. The message is posted, so that the drag source is answered before the
// handler runs; a drop that the handler leaves unreleased is released once the message has been
// handled, so a handler never keeps an HDROP beyond its own run.
#pragma once

#include <vector>

#include "platform/rtl/System.h"
#include "platform/win/Windows.h"

using HDROP = struct HDROP__*;

// The index that asks DragQueryFile for the number of files.
constexpr UINT DRAGQUERY_COUNT = 0xFFFFFFFF;

// Makes Wnd accept dropped files, or no longer accept them. It holds for that window, until it
// is destroyed: a control whose window is made again (RecreateWnd) accepts files again only
// when it asks again. While a window accepts files, its extended style (GetWindowLong,
// GWL_EXSTYLE) holds WS_EX_ACCEPTFILES.
void DragAcceptFiles(HWND Wnd, BOOL Accept);

// With File DRAGQUERY_COUNT: the number of files dropped (Buffer and Size are not used).
// With Buffer nullptr: the length of the name of file File, without its terminating zero.
// Otherwise copies that name into Buffer, cut to Size - 1 characters, and a zero after it, and
// returns the number of characters copied, the zero not counted. 0 for an index beyond the
// last file, a Size of 0 or a drop that is not (or no longer) one.
UINT DragQueryFile(HDROP Drop, UINT File, char* Buffer, UINT Size);

// The point of the drop, in the client coordinates of the window that the message went to.
// TRUE when the point lies in that window's client area. FALSE (and Point (0, 0)) for a drop
// that is not one.
BOOL DragQueryPoint(HDROP Drop, TPoint* Point);

// Releases the drop; its handle is no longer one. Releasing it again does nothing.
void DragFinish(HDROP Drop);

namespace platform_detail {

// A drop of Files at Point (InClient: in the client area of the window it goes to), until
// DragFinish; the window system's side of the platform makes one for each drop.
HDROP NewDrop(std::vector<AnsiString> Files, TPoint Point, bool InClient);

// The paths of the files of this machine that a list of addresses names (the text/uri-list
// format: one address a line, lines starting with '#' are comments), in their order: file:
// addresses without a host, with "localhost" or with this machine's name, their escapes (%XX)
// turned into the bytes they stand for. Any other address, and one with a malformed escape or a
// zero byte, is left out.
std::vector<AnsiString> LocalFilesOfUriList(const AnsiString& UriList);

}  // namespace platform_detail
