// HLCamera.cpp -- the camera's projections, model-view edits and eye
// position.
// Runs: main thread only, from the viewport set-up and the drawing passes.
// Reads the OpenGL viewport and mnw's interface origin and scale
// (mtr_to_pix).

#include "render/HLCamera.h"

#include "core/MatrixUtils.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"

xcam_class::xcam_class()
    : mIsOrtho(true), mNear(0), mFar(0), mFakeFar(0), mTop{}, mLeft{}, mRight{}, mBottom{}, mOrthoTop(0),
      mOrthoLeft(0), mOrthoRight(0), mOrthoBottom(0), mLocation{}, mLocationStale(true) {
  setIdentityMatrix(mPerspective);
  setIdentityMatrix(mModelView);
}

void xcam_class::SetupOrtho(double left, double right, double bottom, double top, double near, double far) {
  mIsOrtho = true;
  buildOrthoMatrix(mPerspective, left, right, bottom, top, near, far);
  mOrthoLeft     = left;
  mOrthoRight    = right;
  mOrthoBottom   = bottom;
  mOrthoTop      = top;
  mNear          = -near;
  mFar           = -far;
  mFakeFar       = mFar;
  mLocationStale = true;
}

void xcam_class::SetupFrustum(double left, double right, double bottom, double top, double near, double far) {
  mIsOrtho = false;
  buildFrustumMatrix(mPerspective, left, right, bottom, top, near, far);
  // The corners of the near rectangle seen from the eye; the cross product
  // of two neighbours is the inward normal of the side plane between them.
  double TL[3], TR[3], BL[3], BR[3];
  vec3_assign(TL, left, top, -near);
  vec3_assign(TR, right, top, -near);
  vec3_assign(BL, left, bottom, -near);
  vec3_assign(BR, right, bottom, -near);
  vec3_normalize(TL);
  vec3_normalize(TR);
  vec3_normalize(BL);
  vec3_normalize(BR);
  vec3_cross(mTop, TL, TR);
  vec3_cross(mRight, TR, BR);
  vec3_cross(mBottom, BR, BL);
  vec3_cross(mLeft, BL, TL);
  mNear          = -near;
  mFar           = -far;
  mFakeFar       = mFar;
  mLocationStale = true;
}

void xcam_class::SetFakeFarClippingPlane(double dist) { mFakeFar = -dist; }

void xcam_class::Identity() {
  setIdentityMatrix(mModelView);
  mLocationStale = true;
}

void xcam_class::Translate(double x, double y, double z) {
  applyTranslation(mModelView, x, y, z);
  mLocationStale = true;
}

void xcam_class::Rotate(double angle, double x, double y, double z) {
  double R[16], out[16];
  buildRotation(R, angle, x, y, z);
  multMatrices(out, mModelView, R);
  copyMatrix(mModelView, out);
  mLocationStale = true;
}

void xcam_class::CalcLocation(double* out) {
  if (mLocationStale) {
    mLocation[0] = 0;
    mLocation[1] = 0;
    mLocation[2] = 0;
    mLocation[3] = 1;
    double inv[16];
    if (invertMatrix(inv, mModelView)) applyMatrixVec(mLocation, inv);
    mLocationStale = false;
  }
  out[0] = mLocation[0];
  out[1] = mLocation[1];
  out[2] = mLocation[2];
}

void xcam_class::mtr_to_pix(const double* xyz, double* out) const {
  double v[4] = {xyz[0], xyz[1], xyz[2], 1.0};
  applyMatrixVec(v, mModelView);
  applyMatrixVec(v, mPerspective);
  // Clip to normalised coordinates; w 0 (the eye's plane) stays undivided.
  if (v[3] != 0.0) {
    v[0] /= v[3];
    v[1] /= v[3];
  }
  GLfloat vp[4];  // x0, y0, width, height
  glGetFloatv(GL_VIEWPORT, vp);
  out[0] = (vp[2] * (v[0] + 1.0) * 0.5 + vp[0] - mnw.win_x) / mnw.xy_scale_now;
  out[1] = (vp[3] * (v[1] + 1.0) * 0.5 + vp[1] - mnw.win_y) / mnw.xy_scale_now;
}
