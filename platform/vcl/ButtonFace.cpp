// The down pattern and the flat edge that the drawn buttons share.
#include "platform/vcl/ButtonFace.h"

#include "platform/vcl/WinApi.h"

void PaintDownPattern(TCanvas* Canvas, const TRect& Rect) {
  for (int Y = Rect.Top; Y < Rect.Bottom; ++Y)
    for (int X = Rect.Left; X < Rect.Right; ++X)
      Canvas->SetPixel(X, Y, ((X + Y) & 1) ? clBtnFace : clBtnHighlight);
}

void PaintFlatEdge(TCanvas* Canvas, const TRect& Face, bool Sunken, bool Hot) {
  // DrawEdge takes its rectangle by reference, so it gets a copy.
  TRect R = Face;
  if (Sunken)
    DrawEdge(Canvas->Handle(), R, BDR_SUNKENOUTER, BF_RECT);
  else if (Hot)
    DrawEdge(Canvas->Handle(), R, BDR_RAISEDINNER, BF_RECT);
}
