// wind.cpp -- the airflow the flight model asks for.
// Runs: main thread. Reads flt[0] (velocity and attitude).

#include "flightmodel/wind.h"

#include "core/hl_types.h"
#include "core/hl_types_flt.h"
#include "flightmodel/FLTUTIL.h"

void wind_class::ret_wind_acf(float x_acf, float y_acf, float z_acf, float* wind_x_acf, float* wind_y_acf,
                              float* wind_z_acf) {
  const flt_struct& f = flt[0];
  wrl_to_any(-f.vx, -f.vy, -f.vz, wind_x_acf, wind_y_acf, wind_z_acf, f.sin_psi, f.cos_psi, f.sin_the, f.cos_the,
             f.sin_phi, f.cos_phi);
}
