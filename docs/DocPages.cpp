// gleaner-doc-pages: the pages of the API reference that are made from the controls
// themselves, so that they cannot fall behind them.
//
//   gleaner-doc-pages OUTPUT-FOLDER
//
// For every page of the gallery it paints the page as a person sees it into
// OUTPUT-FOLDER/pictures/<class>.png, and writes OUTPUT-FOLDER/pages/<class>.md, the control's
// page of the reference: its picture, and the tables of its published properties with their
// declared defaults and of its events, read from the class registry, each described by the
// documentation of its member in the headers. OUTPUT-FOLDER/pages/controls.md lists them.
//
// It paints through Qt's offscreen platform, with a scratch home folder, so that the pictures
// show no file and no setting of the machine they are made on.
#include <unistd.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "controls/ControlLibrary.h"
#include "gallery/GalleryForm.h"
#include "platform/classes/Classes.h"
#include "platform/testing/TestHooks.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"

namespace fs = std::filesystem;

namespace {

// --- The pictures ------------------------------------------------------------------------------

void AppendBigEndian(std::vector<std::uint8_t>& Out, std::uint32_t Value) {
  for (int Shift = 24; Shift >= 0; Shift -= 8)
    Out.push_back(static_cast<std::uint8_t>(Value >> Shift));
}

void AppendChunk(std::vector<std::uint8_t>& Png, const char* Kind,
                 const std::vector<std::uint8_t>& Body) {
  AppendBigEndian(Png, static_cast<std::uint32_t>(Body.size()));
  const std::size_t Start = Png.size();
  Png.insert(Png.end(), Kind, Kind + 4);
  Png.insert(Png.end(), Body.begin(), Body.end());
  const auto Crc = crc32(0, Png.data() + Start, static_cast<uInt>(Png.size() - Start));
  AppendBigEndian(Png, static_cast<std::uint32_t>(Crc));
}

std::uint32_t ReadLittleEndian(const TBytes& Data, std::size_t At) {
  return Data[At] | Data[At + 1] << 8 | Data[At + 2] << 16 |
         static_cast<std::uint32_t>(Data[At + 3]) << 24;
}

// The bitmap as an RGB PNG file. The bitmap's own file image is a 24-bit BMP, bottom-up.
std::vector<std::uint8_t> PngOf(const TBitmap& Bitmap) {
  TBytes Bmp;
  Bitmap.SaveToStream(Bmp);
  const std::uint32_t PixelsAt = ReadLittleEndian(Bmp, 10);
  const std::uint32_t Width = ReadLittleEndian(Bmp, 18);
  const std::uint32_t Height = ReadLittleEndian(Bmp, 22);
  if (Bmp[28] != 24) throw std::runtime_error("the bitmap is not of 24 bits a pixel");
  const std::size_t Stride = (Width * 3 + 3) / 4 * 4;

  // Each row of the PNG: filter type 0, then red, green and blue.
  std::vector<std::uint8_t> Raw;
  Raw.reserve((Width * 3 + 1) * Height);
  for (std::uint32_t Y = 0; Y < Height; ++Y) {
    const std::uint8_t* Row = Bmp.data() + PixelsAt + (Height - 1 - Y) * Stride;
    Raw.push_back(0);
    for (std::uint32_t X = 0; X < Width; ++X) {
      Raw.push_back(Row[X * 3 + 2]);
      Raw.push_back(Row[X * 3 + 1]);
      Raw.push_back(Row[X * 3]);
    }
  }
  uLongf Size = compressBound(static_cast<uLong>(Raw.size()));
  std::vector<std::uint8_t> Compressed(Size);
  if (compress2(Compressed.data(), &Size, Raw.data(), static_cast<uLong>(Raw.size()), 9) != Z_OK)
    throw std::runtime_error("the picture could not be compressed");
  Compressed.resize(Size);

  std::vector<std::uint8_t> Png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> Header;
  AppendBigEndian(Header, Width);
  AppendBigEndian(Header, Height);
  Header.insert(Header.end(), {8, 2, 0, 0, 0});  // 8 bits a sample, RGB, no interlace
  AppendChunk(Png, "IHDR", Header);
  AppendChunk(Png, "IDAT", Compressed);
  AppendChunk(Png, "IEND", {});
  return Png;
}

void WriteFile(const fs::path& Path, const std::string& Text) {
  std::ofstream Out(Path, std::ios::binary);
  Out << Text;
  if (!Out.flush()) throw std::runtime_error("cannot write " + Path.string());
}

void WritePicture(TWinControl* Control, const fs::path& Path) {
  TBitmap Shot;
  platform_detail::GrabControl(Control, &Shot, clBtnFace);
  const std::vector<std::uint8_t> Png = PngOf(Shot);
  WriteFile(Path, std::string(Png.begin(), Png.end()));
}

// --- The tables ---------------------------------------------------------------------------------

// A value as a layout writes it.
std::string LayoutText(const TValue& Value) {
  switch (Value.Kind()) {
    case TValue::vkInteger:
      return std::to_string(Value.AsInteger());
    case TValue::vkString:
      return "'" + Value.AsString() + "'";
    case TValue::vkIdent:
      return Value.AsString();
    case TValue::vkSet: {
      std::string Text = "[";
      for (const AnsiString& Item : Value.AsItems()) Text += (Text.size() > 1 ? ", " : "") + Item;
      return Text + "]";
    }
    default:
      return "";
  }
}

// Text taken literally in a cell of a Markdown table.
std::string Cell(const std::string& Text) {
  std::string Out;
  for (char C : Text) {
    if (C == '|' || C == '\\' || C == '<' || C == '>' || C == '@' || C == '#' || C == '*' ||
        C == '_' || C == '`')
      Out += '\\';
    Out += C;
  }
  return Out;
}

std::string KindText(const TPropInfo& Prop) {
  const TEnumNames* Names = Prop.Names();
  auto NameList = [Names] {
    std::string List;
    for (const auto& Entry : Names->Entries) List += (List.empty() ? "" : ", ") + Entry.first;
    return List;
  };
  switch (Prop.Kind()) {
    case pkInteger:
      return Names ? "integer or a named value" : "integer";
    case pkBoolean:
      return "boolean";
    case pkString:
      return "text";
    case pkEnumeration:
      return Names ? "one of " + NameList() : "enumeration";
    case pkSet:
      return Names ? "set of " + NameList() : "set";
    case pkObject:
      return "object, stored by its own properties";
    case pkComponent:
      return "component, stored by its name";
    case pkEvent:
      return "event";
  }
  return "";
}

std::string DefaultText(const TPropInfo& Prop) {
  if (Prop.Kind() == pkObject) return "—";
  if (Prop.Kind() == pkComponent) return "none";
  if (!Prop.HasDefault()) return "none: always stored";
  const std::string Text = LayoutText(Prop.DefaultValue());
  return Text.empty() ? "''" : Text;
}

// The class of the chain from Class up that first declares the property: the one whose C++
// class holds its member.
const TClassInfo& Declaring(const TClassInfo& Class, const AnsiString& Name) {
  const TClassInfo* Found = &Class;
  for (const TClassInfo* C = Class.Parent(); C; C = C->Parent())
    if (C->FindAnyProperty(Name)) Found = C;
  return *Found;
}

std::string PageId(const AnsiString& ClassName) { return "control_" + ClassName; }

void WriteControlPage(const TClassInfo& Class, const fs::path& Path) {
  const std::string Name = Class.Name();
  std::ostringstream Page;
  Page << "# " << Name << " {#" << PageId(Name) << "}\n\n"
       << "\\copybrief " << Name << "\n\n"
       << "\\image html " << Name << ".png \"The gallery's page of " << Name
       << ": the control, the settings of its properties and the log of its events\"\n\n"
       << "The class and all its members: " << Name << ".\n\n";

  std::ostringstream Properties, Events;
  for (const auto& Prop : Class.Properties()) {
    const std::string PropName = Prop->Name();
    const std::string Member = std::string(Declaring(Class, PropName).Name()) + "::" + PropName;
    if (Prop->Kind() == pkEvent)
      Events << "| " << PropName << " | \\copybrief " << Member << " |\n";
    else
      Properties << "| " << PropName << " | " << Cell(KindText(*Prop)) << " | "
                 << Cell(DefaultText(*Prop)) << " | \\copybrief " << Member << " |\n";
  }
  Page << "## Published properties\n\n"
       << "What a layout may set, in the order of the class. A layout stores a property only\n"
       << "when its value differs from its default; one without a default is always stored.\n\n"
       << "| Property | Type | Default | |\n|---|---|---|---|\n"
       << Properties.str() << "\n"
       << "## Events\n\n"
       << "A layout names the form's method that handles an event; unassigned events are not\n"
       << "stored and are never raised.\n\n";
  if (Events.str().empty())
    Page << "The control publishes no events.\n";
  else
    Page << "| Event | Raised |\n|---|---|\n" << Events.str();
  WriteFile(Path, Page.str());
}

// --- The scratch home folder --------------------------------------------------------------------

// A home folder with a few folders on its desktop, in place of the user's, and the settings
// store under it.
class TScratchHome {
 public:
  TScratchHome() {
    std::string Template = (fs::temp_directory_path() / "gleaner-doc-pages-XXXXXX").string();
    if (!mkdtemp(Template.data())) throw std::runtime_error("cannot make a scratch folder");
    FPath = Template;
    for (const char* Folder : {"Desktop/Crosswords", "Desktop/Word lists", "Documents"})
      fs::create_directories(FPath / Folder);
    setenv("HOME", FPath.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (FPath / ".config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", FPath.c_str(), 1);
    unsetenv("XDG_DESKTOP_DIR");
  }
  ~TScratchHome() {
    std::error_code Ignored;
    fs::remove_all(FPath, Ignored);
  }
  TScratchHome(const TScratchHome&) = delete;
  TScratchHome& operator=(const TScratchHome&) = delete;

 private:
  fs::path FPath;
};

void MakePages(const fs::path& Output) {
  const fs::path Pictures = Output / "pictures";
  const fs::path Pages = Output / "pages";
  fs::create_directories(Pictures);
  fs::create_directories(Pages);

  gallery::TGalleryForm Form(nullptr);
  Form.SetClientSize(800, 600);
  Form.Show();
  platform_detail::ProcessEvents();

  std::ostringstream List;
  List << "# The controls {#controls}\n\n"
       << "Each page shows the control in the gallery (gleaner-gallery), where every property\n"
       << "can be tried, and lists its published properties with their defaults and its events.\n\n"
       << "| Control | |\n|---|---|\n";
  std::ostringstream SubPages;
  TPageControl* Tabs = Form.Pages;
  for (int I = 0; I < Tabs->PageCount(); ++I) {
    TTabSheet* Sheet = Tabs->Pages(I);
    const AnsiString Name = Sheet->Caption();
    const TClassInfo* Class = FindClass(Name);
    if (!Class) throw std::runtime_error("the gallery's page " + Name + " names no class");
    Tabs->SetActivePage(Sheet);
    platform_detail::ProcessEvents();
    WritePicture(&Form, Pictures / (Name + ".png"));
    WriteControlPage(*Class, Pages / (Name + ".md"));
    List << "| \\ref " << PageId(Name) << " \"" << Name << "\" | \\copybrief " << Name << " |\n";
    SubPages << "\\subpage " << PageId(Name) << "\n";
  }
  WriteFile(Pages / "controls.md", List.str() + "\n" + SubPages.str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: gleaner-doc-pages OUTPUT-FOLDER\n";
    return 2;
  }
  try {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    TScratchHome Home;
    RegisterControlLibrary();
    Application->Initialize();
    MakePages(argv[1]);
  } catch (const std::exception& E) {
    std::cerr << "gleaner-doc-pages: " << E.what() << "\n";
    return 1;
  }
  return 0;
}
