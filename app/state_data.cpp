// The application's shared data: state records, migration table, years.
#include "app.h"

StateRecord states[NUM_STATES];
MigrationTable migration_table;
int32_t state_of_code[NUM_CODES];
int32_t data_year = 1980;
int32_t projection_year = 1980;
int32_t national_immigration = 0;
CVpicture states_map;
