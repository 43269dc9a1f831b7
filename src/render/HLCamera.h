// HLCamera.h -- the camera: projection and model-view in double precision
// beside OpenGL's own, the clip distances, the four side planes of the view
// frustum and a cached eye position; the bounding-sphere test that culling
// and drawing use.
// Runs: main thread only. Makes no OpenGL call but reading the viewport in
// mtr_to_pix: whoever changes the camera loads mPerspective and mModelView
// into OpenGL.
#pragma once

class xcam_class {
public:
  bool   mIsOrtho;      // orthographic (SetupOrtho) rather than perspective (SetupFrustum)
  double mNear;         // eye-space z of the near plane: negative in front of the eye
  double mFar;          // eye-space z of the projection's far plane
  double mFakeFar;      // eye-space z of the culling far plane
  double mTop[3];       // inward normals (not unit length) of the frustum's side planes,
  double mLeft[3];      // all through the eye: a point p is inside when n . p > 0
  double mRight[3];
  double mBottom[3];
  double mOrthoTop;     // eye-space bounds of the orthographic box
  double mOrthoLeft;
  double mOrthoRight;
  double mOrthoBottom;
  double mLocation[4];  // cached eye position, homogeneous
  bool   mLocationStale;  // mLocation must be recomputed before it is returned
  double mPerspective[16];  // projection, column-major as glLoadMatrixd takes it
  double mModelView[16];    // model-view, column-major

  // Both matrices the identity, orthographic, location stale, the rest 0.
  xcam_class();

  // The projections, with the arguments of glOrtho and glFrustum (near and
  // far positive distances). Each resets the culling far plane to the real
  // one and leaves the other kind's bounds as they were.
  void SetupOrtho(double left, double right, double bottom, double top, double near, double far);
  void SetupFrustum(double left, double right, double bottom, double top, double near, double far);
  // Culling far distance (positive); call after the projection.
  void SetFakeFarClippingPlane(double dist);

  // Model-view edits, each marking the location stale.
  void Identity();
  void Translate(double x, double y, double z);
  void Rotate(double angle, double x, double y, double z);  // degrees about (x, y, z)

  // The eye position (three doubles) in the coordinates the model-view is
  // applied to; (0, 0, 0) for a singular model-view. Inverts once per change.
  void CalcLocation(double* out);

  // Projects the point xyz (three doubles) through both matrices and the
  // current OpenGL viewport to an interface position (two doubles, y up):
  // window pixels less mnw.win_x / win_y, divided by mnw.xy_scale_now.
  // A point in the eye's plane (w 0) is not divided; one behind the eye
  // comes out mirrored through the viewport's centre: callers that can meet
  // such points reject them first.
  void mtr_to_pix(const double* xyz, double* out) const;

  // False when the sphere (centre in world coordinates, radius) lies wholly
  // outside the view volume: nearer than the near plane, beyond the culling
  // far plane, or outside one side plane (orthographic: the box). The
  // perspective test is conservative near the frustum's corners.
  bool SphereInView(double x, double y, double z, double r) const {
    const double* M  = mModelView;
    const double  ez = M[2] * x + M[6] * y + M[10] * z + M[14];
    const double  ex = M[0] * x + M[4] * y + M[8] * z + M[12];
    const double  ey = M[1] * x + M[5] * y + M[9] * z + M[13];
    // Every test is worked out and the answers combined without branches:
    // the answer is the one the tests give in turn, and the scenery's culling
    // loops, which see spheres in and out of view in no order, do not pay a
    // mispredicted branch per sphere.
    bool in = !(ez - r > mNear) & !(ez + r < mFakeFar);
    if (mIsOrtho)
      return in & !(ex + r < mOrthoLeft) & !(ex - r > mOrthoRight) & !(ey + r < mOrthoBottom) & !(ey - r > mOrthoTop);
    in &= !(-(mBottom[0] * ex + mBottom[1] * ey + mBottom[2] * ez) >= r);
    in &= !(-(mLeft[0] * ex + mLeft[1] * ey + mLeft[2] * ez) >= r);
    in &= !(-(mRight[0] * ex + mRight[1] * ey + mRight[2] * ez) >= r);
    in &= !(-(mTop[0] * ex + mTop[1] * ey + mTop[2] * ez) >= r);
    return in;
  }
};
