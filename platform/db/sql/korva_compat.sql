-- placeholder for local testing; replaced by the full script
CREATE SCHEMA IF NOT EXISTS korva_compat;
CREATE OR REPLACE VIEW korva_compat.dual AS SELECT 'X'::varchar(1) AS dummy;
