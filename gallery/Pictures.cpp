/*
 * Makes the bitmaps that a panel can repeat: one is loaded from bytes linked into the program, two
 * are drawn pixel by pixel or square by square.
 */
#include "gallery/Pictures.h"

#include <cstddef>
#include <cstdint>

extern const unsigned char GalleryTileBmp[];
extern const std::size_t GalleryTileBmp_SIZE;

namespace gallery {

namespace {

// Red goes into the lowest byte, as TColor has it: 0xF4, 0xEF, 0xE4 gives 0xE4EFF4.
TColor Rgb(int R, int G, int B) { return static_cast<TColor>(R | G << 8 | B << 16); }

}  // namespace

void LoadProgramTile(TBitmap& Tile) {
  Tile.LoadFromStream(reinterpret_cast<const std::uint8_t*>(GalleryTileBmp), GalleryTileBmp_SIZE);
}

void DrawCheckerTile(TBitmap& Tile) {
  constexpr int Square = 16;
  Tile.SetSize(2 * Square, 2 * Square);
  TCanvas* Canvas = Tile.Canvas();
  Canvas->Brush()->SetColor(Rgb(0xF4, 0xEF, 0xE4));
  Canvas->FillRect(Rect(0, 0, 2 * Square, 2 * Square));
  Canvas->Brush()->SetColor(Rgb(0xD9, 0xE4, 0xEE));
  Canvas->FillRect(Rect(0, 0, Square, Square));
  Canvas->FillRect(Rect(Square, Square, 2 * Square, 2 * Square));
}

void DrawGradientTile(TBitmap& Tile) {
  constexpr int Size = 64;
  Tile.SetSize(Size, Size);
  TCanvas* Canvas = Tile.Canvas();
  for (int Y = 0; Y < Size; ++Y)
    for (int X = 0; X < Size; ++X) {
      // Runs from 0 at the top left to 126 * 60 / 126 = 60 at the bottom right. There red has
      // risen from 200 to 230, so no channel leaves its byte.
      const int Step = (X + Y) * 60 / (2 * Size - 2);
      Canvas->SetPixel(X, Y, Rgb(0xC8 + Step / 2, 0xDC + Step / 3, 0xFF - Step / 4));
    }
}

}  // namespace gallery
