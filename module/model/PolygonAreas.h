// Areas of plane polygons given by their corners in order (either winding), in pixels: the
// shares of a picture's texts and markers the text crowding measure weighs.
//
//     const double hidden = SharedArea(CornersOfA, CornersOfB);
#pragma once

#include <utility>
#include <vector>

using Polygon2 = std::vector<std::pair<double, double>>;

// Twice the signed area (shoelace): its sign is the winding, 0 for a polygon without area.
double TwiceSignedArea(const Polygon2& p);

// Area shared by two convex polygons.
double SharedArea(Polygon2 a, const Polygon2& b);

// Area of the part of the convex polygon box that any of polys covers, overlaps counted once.
double CoveredArea(const Polygon2& box, const std::vector<const Polygon2*>& polys);
