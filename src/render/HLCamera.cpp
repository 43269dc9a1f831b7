// HLCamera.cpp -- the camera's projections, model-view edits and eye
// position.
// Runs: main thread only, from the viewport set-up and the drawing passes.

#include "render/HLCamera.h"

#include "core/MatrixUtils.h"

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
