// Loads a generated text file of about 10 MB (or the size given, in MB) into the main window's
// input pane and converts it from the window, on Qt's offscreen platform, and times each step
// beside gleaner-cli -j 1 on the same file in the same run; of the conversion, the engine's part
// and the filling of the result pane are timed on their own too. Then the result pane is taken
// to the list's end, as a user may do at once, and that is timed as well: the fill must leave
// nothing for later.

#include <chrono>
#include <cstdio>
#include <cstdlib>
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
#include "platform/vcl/TestHooks.h"
#include "platform/vcl/WinApi.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point Start) {
  return std::chrono::duration<double>(Clock::now() - Start).count();
}

// Text of Zipf-distributed words in mixed case with punctuation, lines of 40 to 100 bytes and
// now and then an HTML tag.
std::string MakeText(std::size_t Bytes) {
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
  std::string Text;
  Text.reserve(Bytes + 128);
  while (Text.size() < Bytes) {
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
  return Text;
}

std::string ReadFile(const std::filesystem::path& Path) {
  std::ifstream In(Path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const double Megabytes = argc > 1 ? std::atof(argv[1]) : 10.0;
  const auto Folder = std::filesystem::temp_directory_path() / "gleaner-window-bench";
  std::filesystem::create_directories(Folder);
  const auto Input = Folder / "input.txt";
  const auto FromWindow = Folder / "window-list.txt";
  const auto FromCli = Folder / "cli-list.txt";
  std::ofstream(Input, std::ios::binary) << MakeText(static_cast<std::size_t>(Megabytes * 1e6));
  const double Size = static_cast<double>(std::filesystem::file_size(Input)) / 1e6;

  Application->Initialize();
  MainForm1 = new TMainForm1(Application);
  HelpForm1 = new THelpForm1(Application);
  AboutForm1 = new TAboutForm1(Application);
  MainForm1->Show();
  platform_detail::ProcessEvents();
  // Every window shown on the offscreen platform takes the activation, the help window too.
  MainForm1->SetFocus();
  platform_detail::ProcessEvents();

  // The load includes the events that follow it, so that the pane has laid out and painted.
  Clock::time_point Start = Clock::now();
  MainForm1->Memo1->Lines()->LoadFromFile(Input.string());
  platform_detail::ProcessEvents();
  const double Load = Seconds(Start);

  MainForm1->Edit2->SetText(FromWindow.string());
  // The engine's part of the conversion alone: the pane's lines as the window hands them over.
  Start = Clock::now();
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

  std::printf("input: %.1f MB, %d distinct words\n", Size, Words);
  std::printf("load into the input pane:   %7.3f s   (target: under 1 s)\n", Load);
  std::printf("convert from the window:    %7.3f s\n", Convert);
  std::printf("  of it, the engine:        %7.3f s   (the words of the pane's %d lines)\n", Extract,
              MainForm1->Memo1->Lines()->Count());
  std::printf("  filling the result pane:  %7.3f s\n", Fill);
  std::printf("result pane to its end:     %7.4f s  (Ctrl+End, %s)\n", ToEnd,
              AtEnd ? "at the end" : "NOT at the end");
  std::printf("gleaner-cli -j 1:           %7.3f s\n", Cli);
  std::printf("window / cli:               %7.2f x   (target: within 1.5 x)\n", Convert / Cli);
  std::printf("same word list: %s\n",
              Same && Extracted == static_cast<std::size_t>(Words) ? "yes" : "NO");

  delete AboutForm1;
  delete HelpForm1;
  delete MainForm1;
  std::filesystem::remove_all(Folder);
  return Same && AtEnd ? 0 : 1;
}
