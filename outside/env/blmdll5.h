/* blmdll5.h - with BLMSIM_DLL a macro receives the parameter-set record of its instance in the
 * layout's table; its own records and signal field are the table the record names. */
    param_field = table_block[parameter->rhd.ParTabNr].lpParamSetTab;
    signal_field = table_block[parameter->rhd.ParTabNr].lpSignalTab;
