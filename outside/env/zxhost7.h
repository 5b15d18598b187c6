/* GLOBALHANDLE NAMEInit(double Schrittweite): prepares a run; the layout's signal field, or
 * NULL when the run cannot be prepared. */
(double step) { return zx_host_init(step); }
