// The main window's input pane with large files, on Qt's offscreen platform, each figure beside
// its peer in the same run.
//
// For each size given in MB (default 100 and 1000), a generated text is loaded into the pane
// and its last line shown, in a process of its own so that its peak memory is its own, and
// then keys are typed in the middle of the text, pages turned and half the text selected; beside
// it, the same file read into memory in one piece (what any load must do at least) and, up to
// 200 MB, the toolkit's plain-text editor loading it (larger, it would take several times the
// text in memory on a shared machine). Peak memory is the most the process held over what it
// held before the load, and is given as a multiple of the file's size.
//
// Then, on the first size, the conversion from the window is timed beside gleaner-cli -j 1 on
// the same file, with the engine's part and the filling of the result pane on their own, and
// the result pane taken to the list's end, as a user may do at once: the fill must leave
// nothing for later.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "app/AboutForm.h"
#include "app/Conversion.h"
#include "app/HelpForm.h"
#include "app/MainForm.h"
#include "app/PaneLines.h"
#include "platform/testing/TestHooks.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/WinApi.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point Start) {
  return std::chrono::duration<double>(Clock::now() - Start).count();
}

// Writes about Bytes of Zipf-distributed words in mixed case with punctuation, lines of 40 to
// 100 bytes and now and then an HTML tag, in pieces so that a large file needs little memory.
void WriteText(const std::filesystem::path& Path, std::size_t Bytes) {
  std::mt19937 Random(20260101);
  std::vector<std::string> Words;
  const char* Letters = "etaoinshrdlcumwfgypbvkjxqz";
  std::geometric_distribution<int> Length(0.25);
  std::uniform_int_distribution<int> Letter(0, 25);
  for (int I = 0; I < 60000; ++I) {
    std::string W;
    const int N = 1 + std::min(Length(Random), 14);
    for (int K = 0; K < N; ++K) W += Letters[Letter(Random) % (K % 3 == 0 ? 26 : 12)];
    Words.push_back(W);
  }
  std::vector<double> Weights;
  for (std::size_t I = 0; I < Words.size(); ++I)
    Weights.push_back(1.0 / static_cast<double>(I + 1));
  std::discrete_distribution<std::size_t> Pick(Weights.begin(), Weights.end());
  std::uniform_int_distribution<int> LineLength(40, 100);
  std::uniform_int_distribution<int> Odds(0, 99);
  std::ofstream Out(Path, std::ios::binary);
  std::string Text;
  for (std::size_t Written = 0; Written < Bytes;) {
    Text.clear();
    while (Text.size() < (1 << 22) && Written + Text.size() < Bytes) {
      const std::size_t End = Text.size() + static_cast<std::size_t>(LineLength(Random));
      while (Text.size() < End) {
        std::string W = Words[Pick(Random)];
        if (Odds(Random) < 10) W[0] = static_cast<char>(W[0] - 'a' + 'A');
        Text += W;
        const int O = Odds(Random);
        Text += O < 5 ? ". " : O < 10 ? ", " : O < 12 ? " <b>" : O < 14 ? "</b> " : " ";
      }
      Text += "\r\n";
    }
    Out << Text;
    Written += Text.size();
  }
}

std::string ReadFile(const std::filesystem::path& Path) {
  std::ifstream In(Path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

// A figure of /proc/self/status in kB: VmRSS now, VmHWM the most so far.
long StatusKb(const char* Name) {
  std::ifstream In("/proc/self/status");
  std::string Line;
  while (std::getline(In, Line))
    if (Line.rfind(Name, 0) == 0) return std::atol(Line.c_str() + std::strlen(Name));
  return 0;
}

// What a load in a process of its own prints and the runner reads: seconds, the kB held before
// it and at most; then, for an editor, the seconds of a key typed in the middle of the text, of
// a page down and of selecting from the middle to the end (0 where not measured).
struct TLoad {
  double Seconds = 0;
  long Before = 0;
  long Peak = 0;
  double Key = 0;
  double Page = 0;
  double Select = 0;
};

void PrintLoad(double Time, long Before, double Key = 0, double Page = 0, double Select = 0) {
  std::printf("%.6f %ld %ld %.9f %.9f %.6f\n", Time, Before, StatusKb("VmHWM:"), Key, Page, Select);
}

// Keys typed, pages turned, each timed on average.
constexpr int Keys = 100;
constexpr int Pages = 100;

void StartWindows() {
  Application->Initialize();
  MainForm1 = new TMainForm1(Application);
  HelpForm1 = new THelpForm1(Application);
  AboutForm1 = new TAboutForm1(Application);
  MainForm1->Show();
  platform_detail::ProcessEvents();
  // Every window shown on the offscreen platform takes the activation, the help window too.
  MainForm1->SetFocus();
  platform_detail::ProcessEvents();
}

void EndWindows() {
  delete AboutForm1;
  delete HelpForm1;
  delete MainForm1;
}

// The load into the input pane, with the events that follow it, so that the pane has laid out
// and painted; then Ctrl+End there, so that the last line is shown too. Then the user at work
// in the middle of the text.
int LoadIntoPane(const char* File) {
  StartWindows();
  TRichEdit* Pane = MainForm1->Memo1;
  Pane->SetFocus();
  platform_detail::ProcessEvents();
  const long Before = StatusKb("VmRSS:");
  Clock::time_point Start = Clock::now();
  Pane->Lines()->LoadFromFile(File);
  platform_detail::ProcessEvents();
  platform_detail::SendKey(VK_END, {ssCtrl});
  platform_detail::ProcessEvents();
  const double Load = Seconds(Start);

  Pane->SelectAll();
  const int Middle = Pane->SelLength() / 2;
  Pane->SetSelStart(Middle);
  platform_detail::ProcessEvents();
  Start = Clock::now();
  for (int I = 0; I < Keys; ++I) {
    platform_detail::SendKey('A' + I % 26, {}, static_cast<char>('a' + I % 26));
    platform_detail::ProcessEvents();
  }
  const double Key = Seconds(Start) / Keys;
  Start = Clock::now();
  for (int I = 0; I < Pages; ++I) {
    platform_detail::SendKey(VK_NEXT);
    platform_detail::ProcessEvents();
  }
  const double Page = Seconds(Start) / Pages;
  Pane->SetSelStart(Middle);
  Start = Clock::now();
  platform_detail::SendKey(VK_END, {ssCtrl, ssShift});
  platform_detail::ProcessEvents();
  const double Select = Seconds(Start);
  PrintLoad(Load, Before, Key, Page, Select);
  EndWindows();
  return 0;
}

// The least a load does: the file read into a buffer of its size, as cat reads it but kept.
int ReadWhole(const char* File) {
  const long Before = StatusKb("VmRSS:");
  const Clock::time_point Start = Clock::now();
  const int Fd = ::open(File, O_RDONLY | O_CLOEXEC);
  struct stat Info {};
  if (Fd < 0 || ::fstat(Fd, &Info) != 0) return 1;
  std::string Bytes(static_cast<std::size_t>(Info.st_size), '\0');
  std::size_t Got = 0;
  while (Got < Bytes.size()) {
    const ssize_t N = ::read(Fd, Bytes.data() + Got, Bytes.size() - Got);
    if (N <= 0) break;
    Got += static_cast<std::size_t>(N);
  }
  ::close(Fd);
  PrintLoad(Seconds(Start), Before);
  return Got == Bytes.size() ? 0 : 1;
}

// Sends a key press and release to Widget.
void Press(QWidget* Widget, int Key, Qt::KeyboardModifiers Modifiers = {},
           const QString& Text = {}) {
  QKeyEvent Down(QEvent::KeyPress, Key, Modifiers, Text);
  QApplication::sendEvent(Widget, &Down);
  QKeyEvent Up(QEvent::KeyRelease, Key, Modifiers, Text);
  QApplication::sendEvent(Widget, &Up);
  QApplication::processEvents();
}

// The toolkit's plain-text editor, of the input pane's size, given the file's text, and then
// the same work as in the pane.
int LoadIntoPlainTextEdit(int argc, char** argv, const char* File) {
  QApplication App(argc, argv);
  QPlainTextEdit Edit;
  Edit.resize(237, 181);
  Edit.show();
  Edit.setFocus();
  QApplication::processEvents();
  const long Before = StatusKb("VmRSS:");
  Clock::time_point Start = Clock::now();
  const std::string Bytes = ReadFile(File);
  Edit.setPlainText(QString::fromUtf8(Bytes.data(), static_cast<qsizetype>(Bytes.size())));
  QApplication::processEvents();
  Press(&Edit, Qt::Key_End, Qt::ControlModifier);
  const double Load = Seconds(Start);

  const int Middle = Edit.document()->characterCount() / 2;
  QTextCursor C = Edit.textCursor();
  C.setPosition(Middle);
  Edit.setTextCursor(C);
  QApplication::processEvents();
  Start = Clock::now();
  for (int I = 0; I < Keys; ++I) Press(&Edit, Qt::Key_A + I % 26, {}, QString(QChar('a' + I % 26)));
  const double Key = Seconds(Start) / Keys;
  Start = Clock::now();
  for (int I = 0; I < Pages; ++I) Press(&Edit, Qt::Key_PageDown);
  const double Page = Seconds(Start) / Pages;
  C.setPosition(Middle);
  Edit.setTextCursor(C);
  Start = Clock::now();
  Press(&Edit, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
  const double Select = Seconds(Start);
  PrintLoad(Load, Before, Key, Page, Select);
  return 0;
}

// Runs this program on File in the role given, and reads what it printed.
bool Measure(const char* Self, const char* Role, const std::filesystem::path& File, TLoad& Load) {
  const std::string Command =
      std::string("'") + Self + "' " + Role + " '" + File.string() + "' 2>/dev/null";
  FILE* Out = popen(Command.c_str(), "r");
  if (!Out) return false;
  const int Read = std::fscanf(Out, "%lf %ld %ld %lf %lf %lf", &Load.Seconds, &Load.Before,
                               &Load.Peak, &Load.Key, &Load.Page, &Load.Select);
  return pclose(Out) == 0 && Read == 6;
}

void Report(const char* Name, const TLoad& Load, double Megabytes) {
  const double Held = static_cast<double>(Load.Peak - Load.Before) / 1024.0;
  std::printf("  %-28s %7.3f s   peak %7.1f MB over %5.1f MB   (%4.2f x the file)\n", Name,
              Load.Seconds, Held, static_cast<double>(Load.Before) / 1024.0,
              Held * 1.048576 / Megabytes);
  if (Load.Key > 0)
    std::printf("  %-28s %7.3f ms a key typed, %.3f ms a page down, %.3f s selecting to the end\n",
                "", Load.Key * 1e3, Load.Page * 1e3, Load.Select);
}

// The loads of one size, each beside its peers. False if one failed.
bool Loads(const char* Self, const std::filesystem::path& Input, double Megabytes) {
  std::printf("%.0f MB (%.1f MB on disk):\n", Megabytes,
              static_cast<double>(std::filesystem::file_size(Input)) / 1e6);
  TLoad Pane, Read, Plain;
  if (!Measure(Self, "--pane", Input, Pane) || !Measure(Self, "--read", Input, Read)) {
    std::printf("  a load failed\n");
    return false;
  }
  Report("load into the input pane:", Pane, Megabytes);
  Report("peer, read into memory:", Read, Megabytes);
  std::printf("  pane / read:                 %7.2f x the time\n", Pane.Seconds / Read.Seconds);
  if (Megabytes <= 200 && Measure(Self, "--plaintextedit", Input, Plain)) {
    Report("peer, QPlainTextEdit:", Plain, Megabytes);
    std::printf("  pane / QPlainTextEdit:       %7.2f x the time, %4.2f x the memory\n",
                Pane.Seconds / Plain.Seconds,
                static_cast<double>(Pane.Peak - Pane.Before) /
                    static_cast<double>(Plain.Peak - Plain.Before));
    std::printf(
        "                               %7.2f x a key, %.2f x a page, %.2f x the selecting\n",
        Pane.Key / Plain.Key, Pane.Page / Plain.Page, Pane.Select / Plain.Select);
  }
  const bool Big = Megabytes >= 1000;
  std::printf("  targets: %s, at most %s\n", Big ? "under 10 s" : "under 1 s",
              Big ? "3 GB" : "3 x the file");
  return true;
}

// The conversion from the window, beside gleaner-cli -j 1; false if the lists differ.
bool Conversion(const std::filesystem::path& Input, const std::filesystem::path& Folder) {
  const auto FromWindow = Folder / "window-list.txt";
  const auto FromCli = Folder / "cli-list.txt";
  StartWindows();
  MainForm1->Memo1->Lines()->LoadFromFile(Input.string());
  platform_detail::ProcessEvents();

  MainForm1->Edit2->SetText(FromWindow.string());
  // The engine's part of the conversion alone: the pane's lines as the window hands them over.
  Clock::time_point Start = Clock::now();
  const std::size_t Extracted = gleaner::ExtractWords(TPaneLines(MainForm1->Memo1), 3).size();
  const double Extract = Seconds(Start);

  // The result pane filled with the list, as the conversion fills it.
  const std::string Listed =
      gleaner::FormatWordList(gleaner::ExtractWords(TPaneLines(MainForm1->Memo1), 3));
  Start = Clock::now();
  MainForm1->Memo2->Lines()->SetText(Listed);
  platform_detail::ProcessEvents();
  const double Fill = Seconds(Start);
  MainForm1->Memo2->Lines()->Clear();
  platform_detail::ProcessEvents();

  Start = Clock::now();
  MainForm1->ConvertButtonClick(MainForm1->ConvertButton);
  platform_detail::ProcessEvents();
  const double Convert = Seconds(Start);
  const int Words = MainForm1->Memo2->Lines()->Count();

  // Ctrl+End in the result pane: the caret after the list's last break (a CR LF counts as one
  // character there) and its last screen shown.
  MainForm1->Memo2->SetFocus();
  platform_detail::ProcessEvents();
  Start = Clock::now();
  platform_detail::SendKey(VK_END, {ssCtrl});
  platform_detail::ProcessEvents();
  const double ToEnd = Seconds(Start);
  const auto ListChars = static_cast<int>(Listed.size()) - Words;
  const bool AtEnd = MainForm1->Memo2->SelStart() == ListChars;

  const std::string Command = std::string("'") + GLEANER_CLI_PATH + "' -j 1 -o '" +
                              FromCli.string() + "' '" + Input.string() + "'";
  Start = Clock::now();
  const int Status = std::system(Command.c_str());
  const double Cli = Seconds(Start);
  const bool Same = Status == 0 && ReadFile(FromWindow) == ReadFile(FromCli);

  std::printf("conversion of %.1f MB, %d distinct words:\n",
              static_cast<double>(std::filesystem::file_size(Input)) / 1e6, Words);
  std::printf("  convert from the window:    %7.3f s\n", Convert);
  std::printf("    of it, the engine:        %7.3f s   (the words of the pane's %d lines)\n",
              Extract, MainForm1->Memo1->Lines()->Count());
  std::printf("    filling the result pane:  %7.3f s\n", Fill);
  std::printf("  result pane to its end:     %7.4f s  (Ctrl+End, %s)\n", ToEnd,
              AtEnd ? "at the end" : "NOT at the end");
  std::printf("  gleaner-cli -j 1:           %7.3f s\n", Cli);
  std::printf("  window / cli:               %7.2f x   (target: within 1.5 x)\n", Convert / Cli);
  std::printf("  same word list: %s\n",
              Same && Extracted == static_cast<std::size_t>(Words) ? "yes" : "NO");
  EndWindows();
  return Same && AtEnd;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  if (argc == 3 && std::strcmp(argv[1], "--pane") == 0) return LoadIntoPane(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "--read") == 0) return ReadWhole(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "--plaintextedit") == 0)
    return LoadIntoPlainTextEdit(argc, argv, argv[2]);

  std::vector<double> Sizes;
  for (int I = 1; I < argc; ++I) Sizes.push_back(std::atof(argv[I]));
  if (Sizes.empty()) Sizes = {100, 1000};
  const auto Folder = std::filesystem::temp_directory_path() / "gleaner-window-bench";
  std::filesystem::create_directories(Folder);
  const auto Input = Folder / "input.txt";
  const std::string Self = std::filesystem::read_symlink("/proc/self/exe").string();

  bool Ok = true;
  for (std::size_t I = 0; I < Sizes.size() && Ok; ++I) {
    WriteText(Input, static_cast<std::size_t>(Sizes[I] * 1e6));
    Ok = Loads(Self.c_str(), Input, Sizes[I]);
    if (I == 0 && Ok) Ok = Conversion(Input, Folder);
  }
  std::filesystem::remove_all(Folder);
  return Ok ? 0 : 1;
}
