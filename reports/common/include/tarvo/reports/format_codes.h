#pragma once
// The codes the report templates pass to the spreadsheet operations
// (alignment, borders, paper), named once for every layout.
namespace tarvo::reports {

// Range::SetHorizontalAlignment.
inline constexpr int kLeft = 2, kCentre = 3, kRight = 4;
// Range::SetVerticalAlignment.
inline constexpr int kMiddle = 2;
// Borders: the line style, the weights, the automatic colour.
inline constexpr int kContinuous = 1;
inline constexpr int kThin = 2, kMedium = 3;
inline constexpr int kAutomaticColour = -4105;
// PageSetup::paperSize.
inline constexpr int kA4 = 9;

}  // namespace tarvo::reports
